#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {
class Object;
}

// Mirrors a car's picture from its animation's events: Revert and Direct are operations the clips name.
class CarRevert : public engine::Behaviour {
public:
    engine::Ref<engine::Object> target;
    engine::Vector3 revert{-1.0f, 1.0f, 1.0f};

    void Revert();
    void Direct();

    static void Describe(engine::ClassBuilder<CarRevert>& c) {
        c.Field("target", &CarRevert::target).Field("revert", &CarRevert::revert);
        c.Operation("Revert", &CarRevert::Revert).Operation("Direct", &CarRevert::Direct);
    }
};
