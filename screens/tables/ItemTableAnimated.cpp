/*
 * Turns the state of a production queue into one animator state. Init binds the table to an
 * entity's queue and subscribes to its events, which lead to Refresh; that picks a list of states
 * and an index in it, and plays the state only when the index differs from the last one played.
 * Deinit undoes the binding and must run before another queue is taken, which Init sees to itself.
 * Claims go to the first waiting drop of the same queue.
 */
#include "screens/tables/ItemTableAnimated.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentJobQueueData.h"
#include "entities/components/EntityDrop.h"
#include "entities/components/EntityJob.h"
#include "player/DisplayType.h"

REGISTER_CLASS(ItemTableAnimated, engine::Behaviour)

void ItemTableAnimated::Describe(engine::ClassBuilder<ItemTableAnimated>& c) {
    c.Field("Anims", &ItemTableAnimated::Anims)
        .Field("StageAnimations", &ItemTableAnimated::StageAnimations)
        .Field("DropCountAnimations", &ItemTableAnimated::DropCountAnimations);
}

// The queue is a plain pointer that cannot tell when its entity is gone. The Ref to the entity
// can, so other methods reach the queue through here.
ComponentJobQueueData* ItemTableAnimated::LiveOwner() const {
    return entity_ ? owner : nullptr;
}

std::shared_ptr<EntityProduction> ItemTableAnimated::Drop() const {
    const ComponentJobQueueData* queue = LiveOwner();
    if (!queue) return nullptr;
    const ComponentJobQueueData::DropList drops = queue->GetDrop();
    return drops.empty() ? nullptr : drops.front();
}

bool ItemTableAnimated::TryClaim() {
    ComponentJobQueueData* queue = LiveOwner();
    // The cast gives null both for no drop and for a production of another kind, and either way
    // nothing is claimed.
    const auto drop = std::dynamic_pointer_cast<EntityDrop>(Drop());
    if (!queue || !drop) return false;
    return queue->ClaimDrop(drop.get(), true, DisplayType::Normal, false);
}

void ItemTableAnimated::Init(EntityBase* entity, EntityData* /*definition*/) {
    // Runs even if the new entity has no queue, so the table never stays tied to the previous one.
    Deinit();
    owner = entity ? entity->GetData<ComponentJobQueueData>() : nullptr;
    if (!owner) return;
    entity_ = entity;
    engine::Ref<ItemTableAnimated> self(this);
    beginToken_ = owner->OnProduceBegin.Subscribe([self](ComponentJobQueueData* q, EntityJob* job) {
        if (ItemTableAnimated* table = self.Get()) table->RefreshFull(q, job);
    });
    finishToken_ = owner->OnProduceFinish.Subscribe([self](ComponentJobQueueData* q, EntityJob* job) {
        if (ItemTableAnimated* table = self.Get()) table->ResetIndex(q, job);
    });
    updateToken_ = owner->OnProduceUpdate.Subscribe([self](ComponentJobQueueData* q, EntityJob* job) {
        if (ItemTableAnimated* table = self.Get()) table->Refresh(q, job);
    });
    dropToken_ = owner->OnDropUpdate.Subscribe([self](ComponentJobQueueData* q) {
        if (ItemTableAnimated* table = self.Get()) table->Refresh(q);
    });
    indexPrevious = -1;
    Refresh();
}

void ItemTableAnimated::Deinit() {
    // With the entity gone there is nothing to unsubscribe from; the tokens and pointers are still
    // cleared.
    if (ComponentJobQueueData* queue = LiveOwner()) {
        queue->OnProduceBegin.Unsubscribe(beginToken_);
        queue->OnProduceFinish.Unsubscribe(finishToken_);
        queue->OnProduceUpdate.Unsubscribe(updateToken_);
        queue->OnDropUpdate.Unsubscribe(dropToken_);
    }
    beginToken_ = {};
    finishToken_ = {};
    updateToken_ = {};
    dropToken_ = {};
    owner = nullptr;
    entity_ = nullptr;
}

std::optional<int32_t> ItemTableAnimated::StageIndex(int64_t timer, int32_t length, size_t stages) {
    if (stages == 0) return std::nullopt;
    const float last = static_cast<float>(stages - 1);
    // A job without a length of its own is as good as done.
    if (length <= 0) return static_cast<int32_t>(last);
    // Counts the stages still ahead. For 10 seconds and 3 stages, timer 10 gives 2.7, cut to 2, so
    // index 0; timer 5 gives 1.2, so index 1; timer 1 gives 0, so index 2, the last.
    const float passed = static_cast<float>(timer - 1) * static_cast<float>(stages) / static_cast<float>(length);
    // More stages than seconds would run past the last stage at the end of the job.
    return static_cast<int32_t>(std::clamp(last - std::trunc(passed), 0.0f, last));
}

void ItemTableAnimated::Refresh() {
    const ComponentJobQueueData* queue = LiveOwner();
    if (!queue) return;
    std::optional<int32_t> index;
    const std::vector<StringHashed>* states = nullptr;
    // A running job wins over waiting drops. If it has no stage states, nothing is played, even
    // when there are states for drop counts.
    if (const EntityJob* job = queue->GetCurrentJob()) {
        states = &StageAnimations;
        index = StageIndex(job->Timer(), job->Length, StageAnimations.size());
    } else if (!DropCountAnimations.empty()) {
        states = &DropCountAnimations;
        const ComponentJobQueueData::DropList drops = queue->GetDrop();
        // A missing drop counts as 0 and fractions are cut: with three states, a count of 1.7
        // picks entry 1 and a count of 5 picks entry 2.
        const double count = drops.empty() || !drops.front() ? 0.0 : std::trunc(drops.front()->Count);
        const double last = static_cast<double>(DropCountAnimations.size() - 1);
        // Compared as a double first, so a huge or odd count never reaches the integer conversion.
        index = static_cast<int32_t>(count > 0.0 ? std::min(count, last) : 0.0);
    }
    // Only the index is compared, not the list it belongs to. Stage 0 and drop count 0 would look
    // alike here, which is why the begin and finish handlers set indexPrevious to -1.
    if (!index || *index == indexPrevious) return;
    if (engine::Animator* animator = Anims.Get()) animator->Play((*states)[static_cast<size_t>(*index)].Hash());
    indexPrevious = *index;
}

void ItemTableAnimated::RefreshFull(ComponentJobQueueData* /*queue*/, EntityJob* /*job*/) {
    indexPrevious = -1;
    Refresh();
}

void ItemTableAnimated::ResetIndex(ComponentJobQueueData* /*queue*/, EntityJob* /*job*/) {
    // Plays nothing itself; the next Refresh then plays its state even if the index is the same as
    // before the job ended.
    indexPrevious = -1;
}
