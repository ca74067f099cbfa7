#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "foundation/StringHashed.h"
#include "gui/windows/ITableItem.h"
#include "world/IEntityView.h"

class ComponentJobQueueData;
class EntityJob;

// The goods over a production building told by an animator rather than icons: while a job runs, one state per stage
// of its progress; otherwise a state by the count of the first waiting drop.
class ItemTableAnimated : public engine::Behaviour, public IEntityView, public ITableItem {
public:
    // The queue watched, bound by Init.
    ComponentJobQueueData* owner = nullptr;
    engine::Ref<engine::Animator> Anims;
    // First = just started.
    std::vector<StringHashed> StageAnimations;
    // Entry k for a first drop of count k, the last one for that count or more.
    std::vector<StringHashed> DropCountAnimations;
    // The state played last; -1 plays the next choice whatever it is.
    int32_t indexPrevious = -1;

    ItemTableAnimated() = default;
    // A template copy keeps the authored fields and is bound to nothing.
    ItemTableAnimated(const ItemTableAnimated& other)
        : engine::Behaviour(other),
          Anims(other.Anims),
          StageAnimations(other.StageAnimations),
          DropCountAnimations(other.DropCountAnimations) {}

    std::shared_ptr<EntityProduction> Drop() const override;
    // One unit of the first drop, when it is a finished drop.
    bool TryClaim() override;
    void Init(EntityBase* entity, EntityData* definition) override;
    void Deinit() override;
    bool AllowMulticollect() const override { return true; }

    void Refresh();
    void Refresh(ComponentJobQueueData* /*queue*/) { Refresh(); }
    void Refresh(ComponentJobQueueData* /*queue*/, EntityJob* /*job*/) { Refresh(); }
    void RefreshFull(ComponentJobQueueData* queue, EntityJob* job);
    void ResetIndex(ComponentJobQueueData* queue, EntityJob* job);

    // The stage state for a job with `timer` seconds left of `length`, out of `stages`; none without stages.
    static std::optional<int32_t> StageIndex(int64_t timer, int32_t length, size_t stages);

    static void Describe(engine::ClassBuilder<ItemTableAnimated>& c);

private:
    ComponentJobQueueData* LiveOwner() const;

    engine::Ref<EntityBase> entity_;
    Callback<void(ComponentJobQueueData*, EntityJob*)>::Token beginToken_;
    Callback<void(ComponentJobQueueData*, EntityJob*)>::Token finishToken_;
    Callback<void(ComponentJobQueueData*, EntityJob*)>::Token updateToken_;
    Callback<void(ComponentJobQueueData*)>::Token dropToken_;
};
