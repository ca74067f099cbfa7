#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(BoxCollider, Collider)

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& point) const {
    // The ray goes into the box's own space, where the box is axis-aligned; the hit comes back to world space so
    // the distance is measured in world units whatever the object's scale.
    const Transform& t = GetTransform();
    Matrix4x4 toLocal = t.WorldToLocal();
    Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
    Vector3 d = toLocal.MultiplyVector(ray.direction);
    Vector3 lo = center_ - size_ * 0.5f, hi = center_ + size_ * 0.5f;
    float tMin = 0.0f, tMax = std::numeric_limits<float>::infinity();
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    const float los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(ds[a]) < 1e-12f) {
            if (os[a] < los[a] || os[a] > his[a]) return false;
            continue;
        }
        float t1 = (los[a] - os[a]) / ds[a], t2 = (his[a] - os[a]) / ds[a];
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    Vector3 world = t.TransformPoint(o + d * tMin);
    float along = Vector3::Dot(world - ray.origin, ray.direction);
    if (along > maxDistance) return false;
    distance = along;
    point = world;
    return true;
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
