#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"
#include "world/walkers/UnitPath.h"

// Carries one waypoint graph in a scene and builds it when created.
class UnitPathBehaviour : public engine::Behaviour {
public:
    UnitPath Path;

    static void Describe(engine::ClassBuilder<UnitPathBehaviour>& c) { c.Field("Path", &UnitPathBehaviour::Path); }

protected:
    void Awake() override;
};
