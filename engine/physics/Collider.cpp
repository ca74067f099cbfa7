#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(Collider, Behaviour)

bool Collider::AcceptLocalHit(const Ray& ray, Vector3 localPoint, float maxDistance, float& distance,
                              Vector3& point) const {
    Vector3 world = GetTransform().TransformPoint(localPoint);
    float along = Vector3::Dot(world - ray.origin, ray.direction);
    if (along > maxDistance) return false;
    distance = along;
    point = world;
    return true;
}

Collider::~Collider() {
    Physics::Remove(*this);
}

void Collider::OnLiveChanged(bool live) {
    if (live) {
        Physics::Add(*this);
    } else {
        Physics::Remove(*this);
    }
}

bool Collider::RayThroughBox(Vector3 origin, Vector3 direction, Vector3 lo, Vector3 hi, float& enter) {
    const float os[3] = {origin.x, origin.y, origin.z}, ds[3] = {direction.x, direction.y, direction.z};
    const float los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
    float tMin = 0.0f, tMax = std::numeric_limits<float>::infinity();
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
    enter = tMin;
    return true;
}

bool Collider::MayHit(const Ray& ray, float maxDistance, const Matrix4x4& localToWorld, const Bounds& local) {
    // The world box around a turned, scaled box: its centre carried over, its half extents through the absolute
    // matrix.
    const Vector3 c = localToWorld.MultiplyPoint3x4(local.center);
    const Vector3 e = local.Extents();
    auto half = [&](int row, float centre) {
        float h = std::fabs(localToWorld(row, 0)) * e.x + std::fabs(localToWorld(row, 1)) * e.y +
                  std::fabs(localToWorld(row, 2)) * e.z;
        // A margin for the rounding in which this and the exact test differ: a box only just touched still gets
        // its exact test.
        return h + 1e-4f * (std::fabs(centre) + h) + 1e-5f;
    };
    const Vector3 h(half(0, c.x), half(1, c.y), half(2, c.z));
    float enter = 0.0f;
    if (!RayThroughBox(ray.origin, ray.direction, c - h, c + h, enter)) return false;
    // Hits measure their distance along the direction, which a ray built by hand may not have of length one.
    return enter * Vector3::Dot(ray.direction, ray.direction) <= maxDistance * (1.0f + 1e-4f) + 1e-5f;
}

}  // namespace engine
