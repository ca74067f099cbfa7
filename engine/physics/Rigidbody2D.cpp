/*
 * Keeps a scene object and its physics body in step. The authored settings live in the component's
 * fields, and the body is built from them on first use, so setters store the value and pass it on
 * only when a body exists. Around each fixed step, ReadFromTransform first takes in moves made by
 * hand, then WriteToTransform puts the result on the object. Both rely on the last written
 * placement to tell a hand move from the physics' own.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(Rigidbody2D, Behaviour)

Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Behaviour(other),
      kind_(other.kind_),
      mass_(other.mass_),
      inertia_(other.inertia_),
      angularDrag_(other.angularDrag_),
      gravityScale_(other.gravityScale_) {}

Rigidbody2D::~Rigidbody2D() {
    // Does nothing if OnDestroy has already taken the body off the list.
    Physics2D::Remove(*this);
}

void Rigidbody2D::Describe(ClassBuilder<Rigidbody2D>& c) {
    c.Field("bodyType", &Rigidbody2D::kind_)
        .Field("mass", &Rigidbody2D::mass_)
        .Field("inertia", &Rigidbody2D::inertia_)
        .Field("angularDrag", &Rigidbody2D::angularDrag_)
        .Field("gravityScale", &Rigidbody2D::gravityScale_);
}

Body2D& Rigidbody2D::Body() {
    if (!body_) {
        Vector3 p = GetTransform().Position();
        body_ = std::make_unique<Body2D>(Physics2D::World(), kind_, p.x, p.y);
        body_->SetRotation(GetTransform().EulerAngles().z);
        body_->SetMassAndInertia(mass_, inertia_);
        body_->SetAngularDrag(angularDrag_);
        body_->SetGravityScale(gravityScale_);
        // A body made while the component is inactive stays out of the simulation until OnEnable.
        body_->SetSimulated(IsActiveAndEnabled());
        // Starting from the current placement keeps the first ReadFromTransform from seeing a
        // move.
        writtenPosition_ = p;
        writtenRotation_ = body_->Rotation();
        Physics2D::Add(*this);
    }
    return *body_;
}

void Rigidbody2D::Awake() {
    Body();
}

void Rigidbody2D::OnEnable() {
    Body().SetSimulated(true);
}

void Rigidbody2D::OnDisable() {
    if (body_) body_->SetSimulated(false);
}

void Rigidbody2D::OnDestroy() {
    Physics2D::Remove(*this);
    body_.reset();
}

float Rigidbody2D::AngularVelocity() const {
    return body_ ? body_->AngularVelocity() : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    Body().SetAngularVelocity(degreesPerSecond);
}

float Rigidbody2D::Rotation() const {
    return body_ ? body_->Rotation() : 0.0f;
}

void Rigidbody2D::SetRotation(float degrees) {
    Body().SetRotation(degrees);
    WriteToTransform();
}

void Rigidbody2D::MoveRotation(float degrees) {
    Body().MoveRotation(degrees);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag < 0.0f ? 0.0f : drag;
    if (body_) body_->SetAngularDrag(angularDrag_);
}

void Rigidbody2D::SetMassAndInertia(float mass, float inertia) {
    mass_ = mass;
    inertia_ = inertia;
    if (body_) body_->SetMassAndInertia(mass, inertia);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::ReadFromTransform() {
    if (!body_) return;
    Transform& t = GetTransform();
    Vector3 p = t.Position();
    if (p.x != writtenPosition_.x || p.y != writtenPosition_.y) body_->SetPosition(p.x, p.y);
    float z = t.EulerAngles().z;
    // The angle read back from the object differs from the body's by whole turns; only a real move counts.
    float written = std::fmod(writtenRotation_, 360.0f);
    if (written < 0.0f) written += 360.0f;
    // Near 0 the two angles may fall on either side of the wrap, such as 359.9999 and 0, so a gap
    // of about 360 counts as no move.
    if (std::fabs(z - written) > 1e-3f && std::fabs(std::fabs(z - written) - 360.0f) > 1e-3f) {
        // Adding only the difference keeps the body's whole turns: at 725 written is 5, so an
        // object turned to 15 gives 735.
        body_->SetRotation(writtenRotation_ + (z - written));
    }
}

void Rigidbody2D::WriteToTransform() {
    if (!body_ || body_->GetKind() == Body2D::Kind::Static) return;
    Transform& t = GetTransform();
    Vector3 p = t.Position();
    p.x = body_->PositionX();
    p.y = body_->PositionY();
    t.SetPosition(p);
    Vector3 e = t.EulerAngles();
    t.SetEulerAngles({e.x, e.y, body_->Rotation()});
    // Read back instead of copying p, because the exact comparison in ReadFromTransform would take
    // rounding in the transform for a move.
    writtenPosition_ = t.Position();
    writtenRotation_ = body_->Rotation();
}

}  // namespace engine
