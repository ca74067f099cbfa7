/*
 * Enabling starts Rotator3D's spin routine about z alone and disabling stops it; the speed is read
 * each frame, so a change shows at once.
 */
#include "visuals/Rotator.h"

#include "engine/reflect/ClassRegistry.h"
#include "visuals/Rotator3D.h"

REGISTER_CLASS(Rotator, engine::Behaviour)

void Rotator::Describe(engine::ClassBuilder<Rotator>& c) {
    c.Field("RotationSpeed", &Rotator::RotationSpeed);
}

void Rotator::OnEnable() {
    spin_ =
        StartRoutine(Rotator3D::Spin(GetTransform(), [this] { return engine::Vector3(0.0f, 0.0f, RotationSpeed); }));
}

void Rotator::OnDisable() {
    StopRoutine(spin_);
    spin_ = {};
}
