#include "entities/buildings/VCReactor.h"

#include "engine/reflect/ClassRegistry.h"

namespace {
using Plain = VCReactor<>;
}

// The pack form is registered with each of its packs' classes, beside the reactor that uses it.
ENGINE_REFLECT_REGISTER(Plain, engine::Behaviour, "VCReactor", "game")
