/*
 * Registers the animator kind after its base, whose alias keeps the template's comma out of the
 * macro's arguments.
 */
#include "entities/components/ComponentAnimator.h"

#include "engine/reflect/ClassRegistry.h"

namespace {
using Base = ComponentBase<ComponentAnimatorSettings, ComponentAnimatorData>;
}

ENGINE_REFLECT_REGISTER(Base, engine::DataObject, "ComponentBase<ComponentAnimatorSettings, ComponentAnimatorData>",
                        "game")
REGISTER_CLASS(ComponentAnimator, Base)
