#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "entities/components/ComponentDataBase.h"
#include "entities/components/ComponentJobQueueSettings.h"
#include "entities/components/EntityDrop.h"
#include "entities/components/EntityJob.h"
#include "foundation/Callback.h"
#include "player/DisplayType.h"

class ComponentJobQueue;
class ItemCraftData;
class ItemData;
class PlayerItems;

// The production queue of one entity: timed jobs, first in first out, the head being the current job, and the
// finished goods (drops) waiting to be claimed, oldest first. The queue holds the current job and one job per
// slot. Jobs end at seconds of the game clock, each its duration after the one before, so a queue that fell due
// while the game was closed finishes in the first update.
class ComponentJobQueueData : public ComponentDataBase<ComponentJobQueue, ComponentJobQueueSettings> {
public:
    using JobPtr = std::shared_ptr<EntityJob>;
    using DropPtr = std::shared_ptr<EntityDrop>;
    using DropList = std::vector<DropPtr>;
    using Factors = std::unordered_map<const ItemData*, double>;

    ComponentJobQueueData();
    ~ComponentJobQueueData() override;

    // None until the first job.
    std::optional<std::deque<JobPtr>> jobs;
    std::optional<DropList> drop;
    JobPtr lastAddedJob;
    uint8_t queueSlots = 1;
    // The end of the bonus period, in seconds of the game clock.
    int64_t bonusTime = 0;
    // What every bonus period hands out; each finished job appends a fresh copy of it.
    DropPtr BonusDrop;
    bool BonusActive = false;
    Callback<void()> OnBonusEnd;
    // Asked before a claim with allowed = true; the last value it holds is the answer.
    Callback<void(ComponentJobQueueData*, bool& allowed)> OnTryClaim;

    Callback<void(ComponentJobQueueData*, EntityJob*)> OnProduceEnqueue;
    Callback<void(ComponentJobQueueData*, EntityJob*)> OnProduceBegin;
    Callback<void(ComponentJobQueueData*, EntityJob*)> OnProduceUpdate;
    Callback<void(ComponentJobQueueData*, EntityJob*)> OnProduceFinish;
    Callback<void(ComponentJobQueueData*)> OnDropUpdate;
    Callback<void(ComponentJobQueueData*, EntityDrop*)> OnDropClaimed;
    Callback<void(ComponentJobQueueData*)> OnDropsClaimed;
    Callback<void()> OnQueueUpdate;
    static inline Callback<void(ComponentJobQueueData*, EntityJob*)> OnGlobalProduceEnqueue;
    static inline Callback<void(ComponentJobQueueData*, EntityJob*)> OnGlobalProduceBegin;
    static inline Callback<void(ComponentJobQueueData*, EntityJob*)> OnGlobalProduceFinish;
    static inline Callback<void(ComponentJobQueueData*)> OnGlobalDropUpdate;
    static inline Callback<void(ComponentJobQueueData*, EntityDrop*)> OnGlobalDropClaimed;
    static inline Callback<void(ComponentJobQueueData*)> OnGlobalDropsClaimed;

    // ---- queueing: the new job, or none when it was not queued ----
    // The recipe of the item gives the duration; the job is for `count` of the item.
    JobPtr AddJob(ItemData* item, int32_t count);
    // The recipe's duration, product and count.
    JobPtr AddJob(ItemData* item);
    JobPtr AddJob(const ItemCraftData* recipe);
    JobPtr AddJob(int32_t duration, int32_t itemId, double count);
    // A timer with no item (a construction site's build time).
    JobPtr AddJob(int32_t duration);

    // ---- reading and plain changes ----
    EntityJob* GetCurrentJob() const;
    bool GotJob() const { return jobs && !jobs->empty(); }
    const std::deque<JobPtr>* GetJobs() const { return jobs ? &*jobs : nullptr; }
    uint8_t GetQueueSlots() const { return queueSlots; }
    // A copy of the list; empty when there is none.
    DropList GetDrop() const { return drop ? *drop : DropList(); }
    bool GotDrop() const { return drop && !drop->empty(); }
    // None removes the list.
    void SetDrop(const DropList* drops);
    // Without events.
    void ClearJobs();
    // The drop events only when it held drops.
    void ClearDrop();
    // Never lowers the slots.
    void SetSlotCount(uint8_t count);
    bool IsClaimAllowed();

    // ---- claiming, speeding up and slots ----
    // The oldest drop.
    bool ClaimDrop(bool one);
    // One unit or the whole drop; by type (and not one unit) claims every further drop of the item after it.
    // The goods are always shown as Normal, whatever `display` says.
    bool ClaimDrop(EntityDrop* which, bool one, DisplayType display, bool byType);
    // Stops at the first refusal and keeps what it claimed before it. With onlyAll nothing is claimed unless one
    // more unit of every drop's item fits.
    bool ClaimDropAll(bool onlyAll, const Factors* factors, DisplayType display);
    bool SpeedUp();
    void DoCurrentJob();
    // -1 for any number other than the next slot, and above the maximum.
    int32_t SlotPrice(int32_t slot);
    bool SlotPurchase();

    // ---- recipes ----
    const ItemCraftData* GetRecipe(int32_t itemId) const;
    const ItemCraftData* GetRecipe(const ItemData* item) const;
    bool GotRecipe(int32_t itemId) const { return GetRecipe(itemId) != nullptr; }
    bool GotRecipe(const ItemData* item) const { return GetRecipe(item) != nullptr; }
    const ItemCraftData* GetRecipeByComponent(int32_t itemId) const;

    void UpdateSecond(float delta) override;
    void OnViewEnable(EntityView* view) override;
    JsonObjectPtr Serialize() override;
    void Deserialize(const JsonObjectPtr& data) override;

protected:
    void OnInit() override;

private:
    JobPtr MakeJob(int32_t duration, int32_t itemId, double count);
    // The enqueue events, then the begin events when the job is the head.
    JobPtr Announce(JobPtr job, bool enqueued);
    JobPtr RecipeMissing(const ItemData* item);
    void EndBonusPeriod();
    void FinishJob(const JobPtr& job);
    void AppendBonusDrop();
    // One drop's claim, without the by-type walk.
    // By value: the drop may be an element of the list it leaves.
    bool ClaimOne(DropPtr which, bool one);
    void RaiseDropUpdate();
    void RaiseBegin(EntityJob* job);
    DropPtr Find(const EntityDrop* which) const;
    PlayerItems* Items() const;
    engine::Object* Source() const;
    void AddExperience(double amount) const;

    // The bonus drops appended and not yet taken away by a period's end, oldest first; a drop read from a save
    // is never one of them.
    std::vector<std::weak_ptr<EntityDrop>> bonusDrops_;
};
