#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/FloatPair.h"
#include "world/walkers/AnimationState.h"

namespace engine {
class Transform;
}

// One waypoint area: a ground rectangle around its object (whose transform gives its centre, turn and scale),
// how long a walker stands there and the idle states it may play on arrival.
class UnitPathPosition : public engine::Behaviour {
public:
    // Width along the object's local x and depth along its local z, in local units.
    engine::Vector2 Size{1.0f, 1.0f};
    FloatPair Wait{2.0f, 4.5f};
    // Out of 99: the chance of playing one of the states on arrival.
    uint8_t StateChance = 0;
    std::vector<AnimationState> States;
    // How many walkers hold the area now; kept by the walkers, never authored.
    int32_t Users = 0;

    engine::Vector3 Center() const;
    // A uniform point of the rectangle (across drawn before along), as GetPoint gives it.
    engine::Vector3 GetRandomPoint(bool local, const engine::Transform* target) const;
    // An area-local point: unchanged when local and no target; otherwise in world space, carried on into the
    // target's local space when local.
    engine::Vector3 GetPoint(engine::Vector3 point, bool local, const engine::Transform* target) const;

    static void Describe(engine::ClassBuilder<UnitPathPosition>& c) {
        c.Field("Size", &UnitPathPosition::Size)
            .Field("Wait", &UnitPathPosition::Wait)
            .Field("StateChance", &UnitPathPosition::StateChance)
            .Field("States", &UnitPathPosition::States);
    }
};
