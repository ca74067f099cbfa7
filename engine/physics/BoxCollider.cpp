#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(BoxCollider, Collider)

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& point) const {
    // The ray goes into the box's own space, where the box is axis-aligned; the hit comes back to world space so
    // the distance is measured in world units whatever the object's scale.
    const Transform& t = GetTransform();
    // The world box around it turns most misses away before the matrix inverse below.
    if (!MayHit(ray, maxDistance, t.LocalToWorld(), Bounds(center_, size_))) return false;
    Matrix4x4 toLocal = t.WorldToLocal();
    Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
    Vector3 d = toLocal.MultiplyVector(ray.direction);
    float tMin = 0.0f;
    if (!RayThroughBox(o, d, center_ - size_ * 0.5f, center_ + size_ * 0.5f, tMin)) return false;
    return AcceptLocalHit(ray, o + d * tMin, maxDistance, distance, point);
}

Bounds BoxCollider::WorldBounds() const {
    const Transform& t = GetTransform();
    Vector3 h = size_ * 0.5f;
    Bounds b(t.TransformPoint(center_), Vector3::Zero());
    for (int i = 0; i < 8; ++i) {
        Vector3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        b.Encapsulate(t.TransformPoint(center_ + corner));
    }
    return b;
}

}  // namespace engine
