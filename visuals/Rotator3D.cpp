/*
 * Turns the transform a little each frame in a routine that OnEnable starts and OnDisable must
 * stop, since the loop has no end of its own.
 */
#include "visuals/Rotator3D.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/time/FrameTime.h"

REGISTER_CLASS(Rotator3D, engine::Behaviour)

void Rotator3D::Describe(engine::ClassBuilder<Rotator3D>& c) {
    c.Field("RotationSpeed", &Rotator3D::RotationSpeed);
}

engine::Routine Rotator3D::Spin(engine::Transform& transform, std::function<engine::Vector3()> degreesPerSecond) {
    while (true) {
        // At 15 degrees per second a frame of 0.02 seconds turns by 0.3 degrees.
        transform.Rotate(degreesPerSecond() * engine::FrameTime::Current().Delta());
        co_await engine::Wait::NextFrame();
    }
}

void Rotator3D::OnEnable() {
    spin_ = StartRoutine(Spin(GetTransform(), [this] { return RotationSpeed; }));
}

void Rotator3D::OnDisable() {
    StopRoutine(spin_);
    spin_ = {};
}
