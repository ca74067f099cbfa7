/*
 * Ties a spawned collectible to its group, description, area and box, and turns a tap into a
 * payout through the manager. Init stores the links, then runs OnInit and raises OnSpawn. OnTap
 * leads to Collect, which asks the manager first and only after its consent runs OnCollected and
 * the two callbacks. Enabled collectibles share one list, joined in OnEnable and left in
 * OnDisable.
 */
#include "world/clicker/ClickerObject.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"
#include "player/Player.h"
#include "world/clicker/ClickerArea.h"

REGISTER_CLASS(ClickerObject, ClickerObjectsBase)

namespace {

// Never destroyed: collectibles still disable when a program's scene is torn down after the statics.
std::vector<engine::Ref<ClickerObject>>& ExistingList() {
    static auto* const list = [] {
        auto* made = new std::vector<engine::Ref<ClickerObject>>;
        made->reserve(20);
        return made;
    }();
    return *list;
}

}  // namespace

// listed_ starts false in the copy, so the copy's own OnEnable still adds it to the list.
ClickerObject::ClickerObject(const ClickerObject& other)
    : ClickerObjectsBase(other), IClickable(other), ClickableForOtherPlayer(other.ClickableForOtherPlayer) {}

void ClickerObject::Describe(engine::ClassBuilder<ClickerObject>& c) {
    c.Field("ClickableForOtherPlayer", &ClickerObject::ClickableForOtherPlayer);
}

const std::vector<engine::Ref<ClickerObject>>& ClickerObject::Existing() {
    return ExistingList();
}

ClickerManager::PrefabGroup* ClickerObject::Group() const {
    return manager_ ? group_ : nullptr;
}

ClickerManager::ClickerObjectInfo* ClickerObject::Info() const {
    // A description of a group goes with the group's manager; one given without a group is the caller's.
    return group_ && !manager_ ? nullptr : info_;
}

ClickerArea* ClickerObject::Area() const {
    return area_.Get();
}

void ClickerObject::Init(ClickerManager::PrefabGroup* group, ClickerManager::ClickerObjectInfo* info, ClickerArea* area,
                         const engine::Bounds& box) {
    manager_ = group ? group->Owner.Get() : nullptr;
    if (!manager_) manager_ = ClickerManager::Instance();
    group_ = group;
    info_ = info;
    area_ = area;
    spawnArea_ = box;
    // Runs after the links are set, because overrides of OnInit read Group and SpawnArea.
    OnInit();
    Extensions::Execute(OnSpawn, this);
}

void ClickerObject::OnTap() {
    if (isClickable) Collect();
}

bool ClickerObject::Collect() {
    if (!ClickableForOtherPlayer && Player::Active() != Player::Current()) return false;
    // Group is non-null only while manager_ is alive, so this test also guards the call. Without a
    // group nothing is paid and the collection still goes through.
    if (Group() && !manager_->DoClick(this)) return false;
    OnCollected();
    Extensions::Execute(OnCollectThis);
    Extensions::Execute(OnCollect, this);
    return true;
}

void ClickerObject::OnEnable() {
    if (!listed_) ExistingList().emplace_back(this);
    listed_ = true;
}

void ClickerObject::OnDisable() {
    auto& list = ExistingList();
    // Also drops entries whose object is already gone.
    std::erase_if(list, [this](const auto& ref) { return !ref || ref.Get() == this; });
    listed_ = false;
}
