/*
 * Keeps a list of the live colliders and runs ray tests over it. Colliders enter and leave through
 * Add and Remove as they go live or not, each remembering its slot in registryIndex_. Removal only
 * empties the slot; Colliders closes the gaps before a ray test walks the list. The list holds
 * plain pointers and owns nothing, so a collider must be removed before its memory goes.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace engine {

Physics::Registry& Physics::Get() {
    // Never destroyed, so colliders that outlive the others at exit still find it.
    static Registry* registry = new Registry();
    return *registry;
}

void Physics::Add(Collider& collider) {
    if (collider.registryIndex_ >= 0) return;
    Registry& r = Get();
    collider.registryIndex_ = static_cast<int>(r.colliders.size());
    r.colliders.push_back(&collider);
    ++r.count;
}

void Physics::Remove(Collider& collider) {
    // A collider already taken out when it stopped being live comes here again from its
    // destructor.
    if (collider.registryIndex_ < 0) return;
    // Leaving a hole keeps removal cheap when a whole district goes at once; the next ray test closes them up.
    Registry& r = Get();
    r.colliders[static_cast<size_t>(collider.registryIndex_)] = nullptr;
    collider.registryIndex_ = -1;
    --r.count;
    r.holes = true;
}

size_t Physics::ColliderCount() {
    return Get().count;
}

const std::vector<Collider*>& Physics::Colliders() {
    Registry& r = Get();
    if (r.holes) {
        size_t out = 0;
        for (Collider* c : r.colliders) {
            if (!c) continue;
            // The index must follow the move, or a later Remove would empty another collider's
            // slot. [A, null, C] becomes [A, C], and C's index goes from 2 to 1.
            c->registryIndex_ = static_cast<int>(out);
            r.colliders[out++] = c;
        }
        r.colliders.resize(out);
        r.holes = false;
    }
    return r.colliders;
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
        // hit.distance is compared only after a first hit, so what the caller left in it does not
        // matter. An equal distance keeps the collider earlier in the list; on a miss, hit stays
        // untouched.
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
    // A stable sort keeps list order between equal distances, so the first entry agrees with
    // Raycast.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace engine
