#pragma once

#include "engine/core/RequireComponent.h"
#include "engine/reflect/ClassBuilder.h"
#include "entities/components/ComponentDataBase.h"
#include "entities/components/ComponentMapObjectSettings.h"
#include "world/MapObject.h"

class ComponentMapObject;

// The map-object data of one entity. Its view must carry a MapObject, which input talks to.
class ComponentMapObjectData : public ComponentDataBase<ComponentMapObject, ComponentMapObjectSettings> {
public:
    ComponentMapObjectData();
    ~ComponentMapObjectData() override;

    static void Describe(engine::ClassBuilder<ComponentMapObjectData>& c) {
        c.Annotate(engine::RequireComponent{typeid(MapObject)});
    }
};
