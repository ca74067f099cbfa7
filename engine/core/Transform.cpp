/*
 * Keeps local position, rotation and scale as the source values and caches the world matrix and
 * rotation derived from them. Setters store a local value and mark the subtree stale; the next
 * world read rebuilds the cache, refreshing stale parents first. World-space setters convert
 * through the parent and end in the local ones.
 */
#include "engine/core/Transform.h"

#include "engine/core/Object.h"

namespace engine {

void Transform::MarkStale() {
    // A stale transform has stale descendants already (a child is only refreshed through its parent).
    if (stale_) return;
    stale_ = true;
    for (Object* child : owner_->Children())
        child->GetTransform().MarkStale();
}

const Matrix4x4* Transform::ParentMatrix() const {
    Object* parent = owner_->Parent();
    return parent ? &parent->GetTransform().LocalToWorld() : nullptr;
}

Quaternion Transform::ParentRotation() const {
    Object* parent = owner_->Parent();
    return parent ? parent->GetTransform().Rotation() : Quaternion::Identity();
}

const Matrix4x4& Transform::LocalToWorld() const {
    if (stale_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        const Matrix4x4* parent = ParentMatrix();
        localToWorld_ = parent ? *parent * local : local;
        worldRotation_ = ParentRotation() * localRotation_;
        // Cleared only once the parent is fresh, which keeps the early return in MarkStale valid.
        stale_ = false;
    }
    return localToWorld_;
}

Quaternion Transform::Rotation() const {
    // Called for its side effect: it refreshes worldRotation_ together with the matrix.
    LocalToWorld();
    return worldRotation_;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkStale();
}

void Transform::SetLocalRotation(Quaternion q) {
    const Quaternion normalized = q.Normalized();
    localRotation_ = normalized;
    MarkStale();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkStale();
}

void Transform::SetPosition(Vector3 p) {
    const Matrix4x4* parent = ParentMatrix();
    SetLocalPosition(parent ? parent->Inverse().MultiplyPoint3x4(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    // World is parent times local, so the parent's inverse goes on the left: parent 90 degrees
    // about Y, asked 120, stores 30.
    SetLocalRotation(Quaternion::Inverse(ParentRotation()) * q.Normalized());
}

// Multiplies scales per component up to the root, uncached and ignoring rotation: (2,1,1) under
// (3,1,1) gives (6,1,1).
Vector3 Transform::LossyScale() const {
    Object* parent = owner_->Parent();
    if (!parent) return localScale_;
    return Vector3::Scale(parent->GetTransform().LossyScale(), localScale_);
}

void Transform::Translate(Vector3 delta, Space space) {
    if (!owner_->Parent()) {
        // A root's world place and turn are its own: nothing needs the matrix that Position() would build,
        // which for things moved every frame was most of the move.
        SetLocalPosition(localPosition_ + (space == Space::World ? delta : localRotation_ * delta));
        return;
    }
    if (space == Space::World) {
        SetPosition(Position() + delta);
    } else {
        SetPosition(Position() + TransformDirection(delta));
    }
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
    Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, about the
        // world's.
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    // Half a turn about Y around (1,0,0) takes (3,0,0) to (-1,0,0).
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    Vector3 forward = target - Position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (forward == Vector3::Zero()) return;
    SetRotation(Quaternion::LookRotation(forward, up));
}

}  // namespace engine
