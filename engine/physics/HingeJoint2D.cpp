/*
 * Keeps the motor settings of a scene object's hinge and owns the Hinge2D that carries them out.
 * That hinge exists from Awake to OnDestroy; outside that span the setters only store their
 * values. Apply pushes the three settings together, so values set before Awake reach the joint as
 * soon as it is made.
 */
#include "engine/physics/HingeJoint2D.h"

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(HingeJoint2D, Behaviour)

HingeJoint2D::HingeJoint2D(const HingeJoint2D& other)
    : Behaviour(other),
      useMotor_(other.useMotor_),
      motorSpeed_(other.motorSpeed_),
      maxMotorTorque_(other.maxMotorTorque_) {}

HingeJoint2D::~HingeJoint2D() = default;

void HingeJoint2D::Describe(ClassBuilder<HingeJoint2D>& c) {
    c.Field("useMotor", &HingeJoint2D::useMotor_)
        .Field("motorSpeed", &HingeJoint2D::motorSpeed_)
        .Field("maxMotorTorque", &HingeJoint2D::maxMotorTorque_);
}

void HingeJoint2D::Awake() {
    // A hinge needs a body to turn; one is added when the object has none, as the joint's requirement.
    Rigidbody2D* body = GetComponent<Rigidbody2D>();
    if (!body) body = Owner().AddComponent<Rigidbody2D>();
    // The pin point is the body's position at this moment, so the body has to be in place before
    // Awake runs.
    hinge_ = std::make_unique<Hinge2D>(body->Body());
    Apply();
}

void HingeJoint2D::OnDestroy() {
    hinge_.reset();
}

void HingeJoint2D::Apply() {
    if (!hinge_) return;
    // Hinge2D raises a negative torque to 0 itself, which covers a field filled without
    // SetMaxMotorTorque.
    hinge_->SetMaxMotorTorque(maxMotorTorque_);
    hinge_->SetMotorSpeed(motorSpeed_);
    hinge_->SetUseMotor(useMotor_);
}

void HingeJoint2D::SetUseMotor(bool on) {
    useMotor_ = on;
    Apply();
}

void HingeJoint2D::SetMotorSpeed(float degreesPerSecond) {
    motorSpeed_ = degreesPerSecond;
    Apply();
}

void HingeJoint2D::SetMaxMotorTorque(float torque) {
    maxMotorTorque_ = torque < 0.0f ? 0.0f : torque;
    Apply();
}

}  // namespace engine
