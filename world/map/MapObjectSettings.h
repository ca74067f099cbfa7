#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

class MapObject;

// A template aid: tells the map object beside it whether it may be dragged, then leaves.
class MapObjectSettings : public engine::Behaviour {
public:
    bool Draggable = true;
    engine::Ref<MapObject> target;

    static void Describe(engine::ClassBuilder<MapObjectSettings>& c);

protected:
    void Start() override;
};
