/*
 * Wraps one Box2D body and converts between the degrees callers use and the radians Box2D works
 * in. The constructor creates the body in the world and the destructor destroys it there, so the
 * world must outlive this object. SetRotation turns the body at once, while MoveRotation only
 * stores an angle that ApplyPendingMove carries out later.
 */
#include "engine/physics/Body2D.h"

#include <box2d/box2d.h>

#include <numbers>

#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

b2BodyType ToNative(Body2D::Kind kind) {
    switch (kind) {
        case Body2D::Kind::Static:
            return b2_staticBody;
        case Body2D::Kind::Kinematic:
            return b2_kinematicBody;
        case Body2D::Kind::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

b2Body* AsBody(void* body) {
    return static_cast<b2Body*>(body);
}
}  // namespace

Body2D::Body2D(PhysicsWorld2D& world, Kind kind, float x, float y) : world_(world), kind_(kind) {
    b2BodyDef def;
    def.type = ToNative(kind);
    def.position.Set(x, y);
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world.Native().CreateBody(&def);
    // With no shapes the body has no rotational inertia, and a torque could not turn it; both
    // values start at 1.
    if (kind == Kind::Dynamic) SetMassAndInertia(1.0f, 1.0f);
}

Body2D::~Body2D() {
    // Box2D destroys the joints attached to a body along with it, so a hinge on this body loses
    // its joint here.
    world_.Native().DestroyBody(AsBody(body_));
}

float Body2D::PositionX() const {
    return AsBody(body_)->GetPosition().x;
}

float Body2D::PositionY() const {
    return AsBody(body_)->GetPosition().y;
}

void Body2D::SetPosition(float x, float y) {
    // SetTransform replaces position and angle together, so the current angle is handed back to
    // keep it.
    AsBody(body_)->SetTransform(b2Vec2(x, y), AsBody(body_)->GetAngle());
}

float Body2D::Rotation() const {
    return AsBody(body_)->GetAngle() * kRadToDeg;
}

void Body2D::SetRotation(float degrees) {
    AsBody(body_)->SetTransform(AsBody(body_)->GetPosition(), degrees * kDegToRad);
}

void Body2D::MoveRotation(float degrees) {
    hasPendingRotation_ = true;
    pendingRotation_ = degrees;
    AsBody(body_)->SetAwake(true);
}

// Consumes the stored angle, so one request turns the body once. After MoveRotation(30) and
// MoveRotation(45), only 45 is applied.
void Body2D::ApplyPendingMove() {
    if (!hasPendingRotation_) return;
    hasPendingRotation_ = false;
    SetRotation(pendingRotation_);
}

float Body2D::AngularVelocity() const {
    return AsBody(body_)->GetAngularVelocity() * kRadToDeg;
}

void Body2D::SetAngularVelocity(float degreesPerSecond) {
    AsBody(body_)->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

float Body2D::AngularDrag() const {
    return AsBody(body_)->GetAngularDamping();
}

void Body2D::SetAngularDrag(float drag) {
    AsBody(body_)->SetAngularDamping(drag < 0.0f ? 0.0f : drag);
}

float Body2D::GravityScale() const {
    return AsBody(body_)->GetGravityScale();
}

void Body2D::SetGravityScale(float scale) {
    AsBody(body_)->SetGravityScale(scale);
}

float Body2D::Mass() const {
    return AsBody(body_)->GetMass();
}

float Body2D::Inertia() const {
    return AsBody(body_)->GetInertia();
}

void Body2D::SetMassAndInertia(float mass, float inertia) {
    if (kind_ != Kind::Dynamic) return;
    b2MassData data;
    // Zero or less becomes 1: SetMassAndInertia(0, 5) gives mass 1 and inertia 5.
    data.mass = mass > 0.0f ? mass : 1.0f;
    data.center.SetZero();
    data.I = inertia > 0.0f ? inertia : 1.0f;
    AsBody(body_)->SetMassData(&data);
}

bool Body2D::IsAwake() const {
    return AsBody(body_)->IsAwake();
}

void Body2D::SetSimulated(bool on) {
    AsBody(body_)->SetEnabled(on);
}

bool Body2D::Simulated() const {
    return AsBody(body_)->IsEnabled();
}

void Body2D::SetSleepingAllowed(bool allowed) {
    AsBody(body_)->SetSleepingAllowed(allowed);
}

}  // namespace engine
