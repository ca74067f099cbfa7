#pragma once

#include <limits>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Ray.h"

namespace engine {

class Collider;
class Object;

// What a ray hit: the collider, its object, the distance along the ray and the world point.
struct RaycastHit {
    Collider* collider = nullptr;
    Object* object = nullptr;
    float distance = 0.0f;
    Vector3 point;
};

// Ray tests against the scene's enabled colliders on active objects, filtered by the layers of their objects.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit within maxDistance.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = LayerMask::kEverything);
    // Every hit within maxDistance, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              uint32_t layerMask = LayerMask::kEverything);

    static void Add(Collider& collider);
    static void Remove(Collider& collider);
    static size_t ColliderCount();

private:
    struct Registry {
        std::vector<Collider*> colliders;  // in the order they were enabled; nullptr where one left
        size_t count = 0;
        bool holes = false;
    };
    static Registry& Get();
    // The live colliders with the holes closed up, keeping their order, which decides between equal distances.
    static const std::vector<Collider*>& Colliders();
};

}  // namespace engine
