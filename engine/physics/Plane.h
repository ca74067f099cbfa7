#pragma once

#include <cmath>

#include "engine/core/Vector3.h"
#include "engine/physics/Ray.h"

namespace engine {

// An endless plane: the points p with dot(normal, p) + distance = 0.
struct Plane {
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    constexpr Plane() = default;
    Plane(Vector3 normal_, Vector3 point) : normal(normal_.Normalized()), distance(-Vector3::Dot(normal, point)) {}

    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }

    // Where the ray's line meets the plane: enter is the signed distance along the ray (negative when the plane lies
    // behind the origin) and the answer is whether it lies ahead. A ray parallel to the plane gives 0 and false.
    bool Raycast(const Ray& ray, float& enter) const {
        float along = Vector3::Dot(ray.direction, normal);
        float from = -Vector3::Dot(ray.origin, normal) - distance;
        if (std::fabs(along) < 1e-12f) {
            enter = 0.0f;
            return false;
        }
        enter = from / along;
        return enter > 0.0f;
    }
};

}  // namespace engine
