/*
 * Keeps one area of the map stocked with clicker collectibles, up to MaxCount. Loading turns the
 * stored entries into Groups; the first activation flattens these into (entry, description) pairs,
 * and spawns draw from that list, either one at once or through the Fill routine with random
 * pauses. A spawn takes an instance from the manager's pool, places it, and records it in the
 * area's list and the group's Usages. The pairs point into Groups, so Groups must stay unchanged
 * once they are built.
 */
#include "world/clicker/ClickerArea.h"

#include <algorithm>
#include <string>

#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/BoundsFieldCodec.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/time/Random.h"
#include "foundation/ExtensionsLists.h"
#include "foundation/ExtensionsVectors.h"
#include "world/clicker/ClickerObject.h"

REGISTER_CLASS(ClickerArea, engine::Behaviour)

// ---- the group entries ----

ClickerArea::ClickerGroup::ClickerGroup(ClickerArea* area) : owner(area) {}

ClickerArea::ClickerGroup::ClickerGroup(ClickerArea* area, int32_t groupId, const engine::Bounds& box, bool hasBox,
                                        int32_t disabledArea)
    : owner(area), groupIndex(groupId), DisabledArea(disabledArea) {
    if (hasBox) Collider = box;
}

ClickerArea::ClickerGroup::ClickerGroup(ClickerArea* area, ClickerManager::PrefabGroup* group,
                                        const engine::Bounds& box, bool hasBox, int32_t disabledArea)
    : ClickerGroup(area, group ? group->Index() : -1, box, hasBox, disabledArea) {}

// The weak pointer does not keep the group alive; a failed lookup leaves the cache empty, and the
// next call asks the manager again.
std::shared_ptr<ClickerManager::PrefabGroup> ClickerArea::ClickerGroup::Group() {
    if (auto found = cached.lock()) return found;
    ClickerManager* manager = owner ? owner->Manager() : nullptr;
    if (!manager) return nullptr;
    auto found = manager->FindGroup<ClickerManager::PrefabGroup>(groupIndex);
    cached = found;
    return found;
}

void ClickerArea::ClickerGroup::SetGroup(ClickerManager::PrefabGroup* group) {
    const int32_t id = group ? group->Index() : -1;
    if (id != groupIndex) cached.reset();
    groupIndex = id;
}

// A null group leaves the defaults with both Got flags false, and OnAfterDeserialize drops such an
// entry because it has no box.
ClickerArea::Savedata::Savedata(const ClickerGroup* group) {
    if (!group) return;
    GroupIndex = group->groupIndex;
    DisabledArea = group->DisabledArea;
    if (group->Collider) {
        Collider = *group->Collider;
        GotCollider = true;
        GotDisabledArea = true;
    } else {
        GotDisabledArea = true;
    }
}

void ClickerArea::Savedata::Describe(engine::ClassBuilder<Savedata>& c) {
    c.Field("GroupIndex", &Savedata::GroupIndex)
        .Field("Collider", &Savedata::Collider)
        .Field("DisabledArea", &Savedata::DisabledArea)
        .Field("GotDisabledArea", &Savedata::GotDisabledArea)
        .Field("GotCollider", &Savedata::GotCollider);
}

// ---- the area ----

void ClickerArea::Describe(engine::ClassBuilder<ClickerArea>& c) {
    c.Field("owner", &ClickerArea::owner)
        .Field("index", &ClickerArea::index)
        .Field("MaxCount", &ClickerArea::MaxCount)
        .Field("UseSpawnPoint", &ClickerArea::UseSpawnPoint)
        .Field("points", &ClickerArea::points)
        .Field("groupIndexes", &ClickerArea::groupIndexes);
}

void ClickerArea::OnAfterDeserialize() {
    if (!owner) return;
    Groups.clear();
    Groups.reserve(groupIndexes.size());
    for (const Savedata& saved : groupIndexes) {
        // Without a box there is nowhere to place the group's collectibles.
        if (!saved.GotCollider) {
            engine::Log::Error("The clicker area '" + Name() + "' has an entry of group " +
                                   std::to_string(saved.GroupIndex) + " without a box; it is left out",
                               this);
            continue;
        }
        Groups.emplace_back(this, saved.GroupIndex, saved.Collider, true,
                            saved.GotDisabledArea ? saved.DisabledArea : -1);
    }
}

int32_t ClickerArea::Index() {
    if (index == -1 && owner) index = owner->GetNextId();
    return index;
}

std::vector<ClickerObject*> ClickerArea::Objects() const {
    std::vector<ClickerObject*> out;
    if (!objects) return out;
    for (const auto& object : *objects)
        if (object) out.push_back(object.Get());
    return out;
}

bool ClickerArea::IsFilling() const {
    return activationRoutine.IsRunning();
}

// Two entries whose groups hold 3 and 2 descriptions give 5 pairs; an entry whose group is not
// found adds none.
void ClickerArea::BuildInfo() {
    info.emplace();
    for (ClickerGroup& entry : Groups) {
        const auto group = entry.Group();
        if (!group) continue;
        for (ClickerManager::ClickerObjectInfo& description : group->Clickers)
            info->push_back({&entry, &description});
    }
}

void ClickerArea::Activate(bool onlyOne) {
    if (Groups.empty()) return;
    if (!info) {
        objects.emplace();
        BuildInfo();
    }
    if (Count() >= MaxCount || info->empty()) return;
    // With MaxCount 5 and 4 alive the last place is filled at once; with 2 alive the timed fill
    // takes over, unless onlyOne asks for a single spawn.
    if (MaxCount - Count() == 1 || onlyOne) {
        Activate((*info)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(info->size())))]);
        return;
    }
    // Shuffle reorders the list a running fill walks, so the old fill is stopped and a new one
    // starts from the first pair.
    ExtensionsLists::Shuffle(*info);
    StopRoutine(activationRoutine);
    activationRoutine = StartRoutine(Fill());
}

engine::Routine ClickerArea::Fill() {
    co_await engine::Wait::Seconds(engine::Random::Range(FillWaitMin, FillWaitMax));
    // The walk wraps round: with 2 pairs, MaxCount 5 and an empty area it spawns pairs 0, 1, 0, 1,
    // 0 when each spawn succeeds, and ends after one more wait. The modulo needs a non-empty list,
    // which Activate checks before starting the routine.
    for (size_t next = 0;; next = (next + 1) % info->size()) {
        if (Count() >= MaxCount) {
            activationRoutine = {};
            co_return;
        }
        Activate((*info)[next]);
        co_await engine::Wait::Seconds(engine::Random::Range(FillWaitMin, FillWaitMax));
    }
}

// The objects list must exist, as it does once Activate(bool) has run. A missing manager, group,
// box, template or pool gives null before anything is taken from the pool.
ClickerObject* ClickerArea::Activate(const ParsedInfo& pair) {
    ClickerManager* manager = Manager();
    if (!manager || !pair.Group || !pair.Info || !pair.Group->HasCollider()) return nullptr;
    const std::shared_ptr<ClickerManager::PrefabGroup> group = pair.Group->Group();
    ClickerObject* templ = pair.Info->Object ? pair.Info->Object.Get() : manager->DefaultObject.Get();
    engine::SpawnPool* pool = manager->Pool();
    if (!group || !templ || !pool) return nullptr;
    const engine::Bounds& box = pair.Group->GetCollider();
    // Placed before it goes out, so it is active at its place from the start.
    engine::Object* instance = pool->Spawn(templ->Owner().Name(), PlaceFor(box), {}, &Owner());
    ClickerObject* object = instance ? instance->GetComponent<ClickerObject>() : nullptr;
    if (!object) {
        if (instance) pool->Despawn(*instance);
        return nullptr;
    }
    object->Init(group.get(), pair.Info, this, box);
    ++group->Usages;
    objects->emplace_back(object);
    return object;
}

// A spawn point is used as it stands, even with a collectible on it; a random place in the box is
// used when points are off, absent or the drawn one is null.
engine::Vector3 ClickerArea::PlaceFor(const engine::Bounds& box) {
    if (UseSpawnPoint && !points.empty()) {
        const auto& point = points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))];
        if (point) return point->GetTransform().Position();
    }
    engine::Vector3 place = ExtensionsVectors::GetRandomPoint(box, false);
    // Draws 1 to 4 are tested and a fifth is taken untested, so a crowded area still gets its
    // collectible. Too close means a squared distance of at most 1: an offset of (1, 0, 0) is
    // crowded, (1, 0, 1) is free.
    for (int redraw = 0; redraw < PlaceRedraws; ++redraw) {
        const bool crowded = std::any_of(objects->begin(), objects->end(), [&](const engine::Ref<ClickerObject>& o) {
            return o && (o->GetTransform().Position() - place).SqrMagnitude() <= 1.0f;
        });
        if (!crowded) break;
        place = ExtensionsVectors::GetRandomPoint(box, false);
    }
    return place;
}

// Takes the object off the list, which frees its place under MaxCount; it neither despawns it nor
// touches Usages. An object not listed is ignored.
void ClickerArea::Deactivate(ClickerObject* obj) {
    if (!objects || !obj) return;
    auto found = std::find_if(objects->begin(), objects->end(),
                              [obj](const engine::Ref<ClickerObject>& o) { return o.Get() == obj; });
    if (found != objects->end()) objects->erase(found);
}

void ClickerArea::Clear() {
    // A fill left running would go on filling the area after the reset, whatever the loaded timers say.
    StopRoutine(activationRoutine);
    activationRoutine = {};
    if (!objects) return;
    for (auto it = objects->rbegin(); it != objects->rend(); ++it)
        if (ClickerObject* object = it->Get()) object->Despawn();
    // The list stays in existence but empty, and the pairs are kept, so the next activation need
    // not rebuild them.
    objects->clear();
}
