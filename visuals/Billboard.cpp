#include "visuals/Billboard.h"

#include <cmath>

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

// A mirrored sprite stays mirrored: the map object flips it through its scale.
void Billboard::LateUpdate() {
    ApplyBillboardRotation(GetTransform(), nullptr, GetTransform().LocalScale().x < 0.0f, true);
}
