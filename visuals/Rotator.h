#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// Spins its object about its own z axis while enabled.
class Rotator : public engine::Behaviour {
public:
    static void Describe(engine::ClassBuilder<Rotator>& c);

    // Degrees per second.
    float RotationSpeed = 15.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::RoutineHandle spin_;
};
