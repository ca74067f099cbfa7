#include "entities/components/ComponentMapObject.h"

#include "engine/reflect/ClassRegistry.h"

namespace {
using Base = ComponentBase<ComponentMapObjectSettings, ComponentMapObjectData>;
}

ENGINE_REFLECT_REGISTER(Base, engine::DataObject, "ComponentBase<ComponentMapObjectSettings, ComponentMapObjectData>",
                        "game")
REGISTER_CLASS(ComponentMapObject, Base)
