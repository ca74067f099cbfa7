#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace engine {

std::vector<Collider*>& Physics::Colliders() {
    static std::vector<Collider*> colliders;
    return colliders;
}

void Physics::Add(Collider& collider) {
    auto& list = Colliders();
    if (std::find(list.begin(), list.end(), &collider) == list.end()) list.push_back(&collider);
}

void Physics::Remove(Collider& collider) {
    std::erase(Colliders(), &collider);
}

size_t Physics::ColliderCount() {
    return Colliders().size();
}

namespace {
bool Eligible(const Collider& c, uint32_t layerMask) {
    const Object& o = c.Owner();
    return c.IsActiveAndEnabled() && !o.IsDestroying() && (layerMask & LayerMask::Bit(o.Layer())) != 0;
}
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    bool found = false;
    for (Collider* c : Colliders()) {
        if (!Eligible(*c, layerMask)) continue;
        float distance = 0.0f;
        Vector3 point;
        if (!c->Raycast(ray, maxDistance, distance, point)) continue;
        if (found && distance >= hit.distance) continue;
        hit = {c, &c->Owner(), distance, point};
        found = true;
    }
    return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    for (Collider* c : Colliders()) {
        if (!Eligible(*c, layerMask)) continue;
        float distance = 0.0f;
        Vector3 point;
        if (c->Raycast(ray, maxDistance, distance, point)) hits.push_back({c, &c->Owner(), distance, point});
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace engine
