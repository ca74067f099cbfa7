#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Bounds.h"
#include "engine/core/RequireComponent.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/ClassBuilder.h"
#include "entities/components/ComponentBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "entities/components/ComponentMapObjectSettings.h"
#include "world/MapObject.h"

class EntityBase;
class EntityData;

// The map-object kind, "MAP": an entity's footprint, flip and taps on the map. It declares no updates at all, so
// its own initialisation never runs and its data join no update list. The kind's own part list (a map object and
// its collider) only documents what a map view carries; views get their parts from the data's list.
class ComponentMapObject : public ComponentBase<ComponentMapObjectSettings, ComponentMapObjectData> {
public:
    std::string_view NameShort() const override { return "MAP"; }
    std::string_view NameFull() const override { return "Map Object"; }

    // The footprint of the definition's (or the entity's shown definition's) settings; none without settings.
    static std::optional<engine::Vector3> GetSize(const EntityData* definition);
    static std::optional<engine::Vector3> GetSize(const EntityBase* entity);
    // A box of the footprint centred on the position, x and z exchanged when flipped; none without a size.
    static std::optional<engine::Bounds> GetBounds(const EntityData* definition, engine::Vector3 position,
                                                   bool flipped);
    static std::optional<engine::Bounds> GetBounds(const EntityBase* entity, bool flipped);

    static void Describe(engine::ClassBuilder<ComponentMapObject>& c) {
        c.Annotate(engine::RequireComponent{typeid(MapObject), typeid(engine::BoxCollider)});
    }
};
