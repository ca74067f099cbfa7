#pragma once

#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "world/clicker/ClickerManager.h"
#include "world/clicker/ClickerObjectsBase.h"
#include "world/input/IClickable.h"

class ClickerArea;

// A collectible that a tap collects: it knows the group, the description and the area it was spawned for, and
// pays out through the manager.
class ClickerObject : public ClickerObjectsBase, public IClickable {
public:
    // Raised once a collectible was initialised, and after one was collected.
    static inline Callback<void(ClickerObject*)> OnSpawn;
    static inline Callback<void(ClickerObject*)> OnCollect;
    // This collectible was collected.
    Callback<void()> OnCollectThis;

    // Taps count in a friend's town too.
    bool ClickableForOtherPlayer = false;

    ClickerObject() = default;
    // A copy takes the authored fields; its links and handlers start empty.
    ClickerObject(const ClickerObject& other);

    // Every enabled collectible.
    static const std::vector<engine::Ref<ClickerObject>>& Existing();

    // The group it was spawned for; none before its first spawn, or once its manager is gone.
    ClickerManager::PrefabGroup* Group() const;
    // The description it was spawned from, one of its group's; none with the group.
    ClickerManager::ClickerObjectInfo* Info() const;
    ClickerArea* Area() const;
    // The box of its group in its area, where it is placed and walks.
    const engine::Bounds& SpawnArea() const { return spawnArea_; }

    // Called by the area once the collectible is placed and active: the links, the pop-in, then OnSpawn.
    void Init(ClickerManager::PrefabGroup* group, ClickerManager::ClickerObjectInfo* info, ClickerArea* area,
              const engine::Bounds& box);
    using ClickerObjectsBase::Init;

    void OnTap() override;
    // False, with nothing changed, when the tap is refused (a friend's town, a veto, a reward with no room).
    virtual bool Collect();

    static void Describe(engine::ClassBuilder<ClickerObject>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The group's manager: the group and the description are its and go with it.
    engine::Ref<ClickerManager> manager_;
    ClickerManager::PrefabGroup* group_ = nullptr;
    ClickerManager::ClickerObjectInfo* info_ = nullptr;
    engine::Ref<ClickerArea> area_;
    engine::Bounds spawnArea_;
    // Its place in Existing while enabled.
    bool listed_ = false;
};
