/*
 * Turns an entity or its definition into a footprint and a box on the map. The entity overloads
 * fetch the definition, and for the box the view position, then call the definition overloads, so
 * a null definition or absent settings come out as nullopt, not as a zero size.
 */
#include "entities/components/ComponentMapObject.h"

#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "foundation/EntityData.h"

namespace {
using Base = ComponentBase<ComponentMapObjectSettings, ComponentMapObjectData>;
}

ENGINE_REFLECT_REGISTER(Base, engine::DataObject, "ComponentBase<ComponentMapObjectSettings, ComponentMapObjectData>",
                        "game")
REGISTER_CLASS(ComponentMapObject, Base)

std::optional<engine::Vector3> ComponentMapObject::GetSize(const EntityData* definition) {
    const auto* settings = definition ? definition->GetSettings<ComponentMapObjectSettings>() : nullptr;
    if (!settings) return std::nullopt;
    return settings->Size;
}

std::optional<engine::Vector3> ComponentMapObject::GetSize(const EntityBase* entity) {
    return entity ? GetSize(entity->GetEntityData()) : std::nullopt;
}

std::optional<engine::Bounds> ComponentMapObject::GetBounds(const EntityData* definition, engine::Vector3 position,
                                                            bool flipped) {
    std::optional<engine::Vector3> size = GetSize(definition);
    if (!size) return std::nullopt;
    // Only the ground sides swap: a size of 2, 1, 3 becomes 3, 1, 2.
    engine::Vector3 box = flipped ? engine::Vector3{size->z, size->y, size->x} : *size;
    return engine::Bounds(position, box);
}

// The flip comes from the caller and the size from the settings, so neither isFlipped nor
// CustomMapSize of the entity's data counts here.
std::optional<engine::Bounds> ComponentMapObject::GetBounds(const EntityBase* entity, bool flipped) {
    if (!entity) return std::nullopt;
    return GetBounds(entity->GetEntityData(), entity->ViewObjectPosition(), flipped);
}
