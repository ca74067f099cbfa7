#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"

// Spins its object about its own axes while enabled.
class Rotator3D : public engine::Behaviour {
public:
    static void Describe(engine::ClassBuilder<Rotator3D>& c);

    // Turns the transform about its own axes every frame, from now on, by the angular velocity asked each frame
    // (degrees per second) times the frame time.
    static engine::Routine Spin(engine::Transform& transform, std::function<engine::Vector3()> degreesPerSecond);

    // Degrees per second about x, y and z.
    engine::Vector3 RotationSpeed{0.0f, 0.0f, 15.0f};

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::RoutineHandle spin_;
};
