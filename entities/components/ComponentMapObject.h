#pragma once

#include <string_view>

#include "engine/core/RequireComponent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/ClassBuilder.h"
#include "entities/components/ComponentBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "entities/components/ComponentMapObjectSettings.h"
#include "world/MapObject.h"

// The map-object kind, "MAP": an entity's footprint, flip and taps on the map. It declares no updates at all, so
// its own initialisation never runs and its data join no update list. The kind's own part list (a map object and
// its collider) only documents what a map view carries; views get their parts from the data's list.
class ComponentMapObject : public ComponentBase<ComponentMapObjectSettings, ComponentMapObjectData> {
public:
    std::string_view NameShort() const override { return "MAP"; }
    std::string_view NameFull() const override { return "Map Object"; }

    static void Describe(engine::ClassBuilder<ComponentMapObject>& c) {
        c.Annotate(engine::RequireComponent{typeid(MapObject), typeid(engine::BoxCollider)});
    }
};
