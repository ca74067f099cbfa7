/*
 * Builds a Box2D revolute joint between a body and either another body or a static anchor made for
 * the purpose. Motor settings are kept here as well as in the joint, so they stay readable and
 * settable once the joint is gone. The world must outlive the hinge, whose destructor still uses
 * it.
 */
#include "engine/physics/Hinge2D.h"

#include <box2d/box2d.h>

#include <numbers>

#include "engine/physics/Body2D.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}  // namespace

Hinge2D::Hinge2D(Body2D& body) {
    Attach(body, nullptr, body.PositionX(), body.PositionY());
}

Hinge2D::Hinge2D(Body2D& body, Body2D& connected, float x, float y) {
    Attach(body, &connected, x, y);
}

void Hinge2D::Attach(Body2D& body, Body2D* connected, float x, float y) {
    world_ = &body.World();
    b2World& world = world_->Native();
    b2Body* other;
    if (connected) {
        other = static_cast<b2Body*>(connected->Native());
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        // The anchor can stay at the world's origin, because Initialize converts the pin point
        // into each body's own coordinates.
        other = world.CreateBody(&def);
        ground_ = other;
    }
    b2RevoluteJointDef def;
    // The other body goes first and the turning one second, so a positive motor speed turns `body`
    // counter-clockwise relative to the other.
    def.Initialize(other, static_cast<b2Body*>(body.Native()), b2Vec2(x, y));
    def.enableMotor = useMotor_;
    def.motorSpeed = motorSpeed_ * kDegToRad;
    def.maxMotorTorque = maxMotorTorque_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = world.CreateJoint(&def);
}

Hinge2D::~Hinge2D() {
    b2World& world = world_->Native();
    // The joint goes before the anchor: destroying the anchor first would take the joint with it
    // and leave joint_ dangling.
    if (joint_) world.DestroyJoint(static_cast<b2Joint*>(joint_));
    if (ground_) world.DestroyBody(static_cast<b2Body*>(ground_));
}

bool Hinge2D::UseMotor() const {
    return useMotor_;
}

void Hinge2D::SetUseMotor(bool on) {
    useMotor_ = on;
    if (joint_) static_cast<b2RevoluteJoint*>(joint_)->EnableMotor(on);
}

float Hinge2D::MotorSpeed() const {
    return motorSpeed_;
}

void Hinge2D::SetMotorSpeed(float degreesPerSecond) {
    motorSpeed_ = degreesPerSecond;
    if (joint_) static_cast<b2RevoluteJoint*>(joint_)->SetMotorSpeed(degreesPerSecond * kDegToRad);
}

float Hinge2D::MaxMotorTorque() const {
    return maxMotorTorque_;
}

void Hinge2D::SetMaxMotorTorque(float torque) {
    maxMotorTorque_ = torque < 0.0f ? 0.0f : torque;
    if (joint_) static_cast<b2RevoluteJoint*>(joint_)->SetMaxMotorTorque(maxMotorTorque_);
}

}  // namespace engine
