#include "visuals/Billboard.h"

#include <cmath>
#include <cstring>

#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"

REGISTER_CLASS(Billboard, engine::Behaviour)

void Billboard::ApplyBillboardRotation(engine::Transform& transform, engine::Camera* camera, bool flip,
                                       bool flipWithScale, bool nullifyZ) {
    if (!camera) camera = engine::Camera::Main();
    if (!camera) return;
    engine::Quaternion facing = camera->FacingRotation();
    engine::Vector3 scale = transform.LocalScale();
    if (flip && !flipWithScale) facing = facing * engine::Quaternion::Euler({0.0f, 180.0f, 0.0f});
    if (flip && flipWithScale) scale.x = -std::fabs(scale.x);
    if (!flip) scale.x = std::fabs(scale.x);
    transform.SetRotation(facing);
    if (!nullifyZ) {
        engine::Vector3 local = transform.LocalEulerAngles();
        local.z = 0.0f;
        transform.SetLocalEulerAngles(local);
    }
    transform.SetLocalScale(scale);
}

namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// A mirrored sprite stays mirrored: the map object flips it through its scale.
void Billboard::LateUpdate() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const engine::Quaternion facing = camera->FacingRotation();
    if (turned_ && transformChanges_ == engine::Transform::ChangeCount() && SameBits(facing, facing_)) return;
    engine::Transform& transform = GetTransform();
    const engine::Object* parent = Owner().Parent();
    const engine::Quaternion parentRotation =
        parent ? parent->GetTransform().Rotation() : engine::Quaternion::Identity();
    // The turn depends on nothing else, and turning is idempotent on the scale it leaves.
    if (turned_ && SameBits(facing, facing_) && SameBits(parentRotation, parentRotation_) &&
        SameBits(transform.LocalRotation(), localRotation_) && SameBits(transform.LocalScale(), localScale_)) {
        transformChanges_ = engine::Transform::ChangeCount();
        return;
    }
    ApplyBillboardRotation(transform, camera, transform.LocalScale().x < 0.0f, true);
    facing_ = facing;
    parentRotation_ = parentRotation;
    localRotation_ = transform.LocalRotation();
    localScale_ = transform.LocalScale();
    turned_ = true;
    transformChanges_ = engine::Transform::ChangeCount();
}
