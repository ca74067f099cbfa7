/*
 * Runs one entity's timed production: jobs wait in a queue, each timed to end after the one before
 * it, and finished ones turn into drops that the player claims into the inventory. Adding goes
 * through MakeJob, which queues, and Announce, which raises events; UpdateSecond then finishes
 * what is due through FinishJob. Claiming hands the items over first and only then removes the
 * drop, so a refused item stays waiting. Job times are absolute clock values, which is why a saved
 * queue can catch up after loading. The settings supply recipes, slot limits and the bonus, with
 * fallbacks where an entity has none.
 */
#include "entities/components/ComponentJobQueueData.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityState.h"
#include "entities/components/ComponentJobQueue.h"
#include "foundation/Clocks.h"
#include "foundation/Extensions.h"
#include "foundation/ItemData.h"
#include "foundation/JSONHelper.h"
#include "foundation/JsonArray.h"
#include "player/GamePricing.h"
#include "player/ItemCraftData.h"
#include "player/Player.h"
#include "player/PlayerItems.h"

REGISTER_ROOT_CLASS(ComponentJobQueueData)

// Out of line, so the kind is complete wherever the data is made or deleted.
ComponentJobQueueData::ComponentJobQueueData() = default;
ComponentJobQueueData::~ComponentJobQueueData() = default;

// Runs at the end of the base Init, once the settings are known and the data is in its kind's
// lists, and before any saved state is read. Without settings the queue gets 1 slot.
void ComponentJobQueueData::OnInit() {
    const ComponentJobQueueSettings* table = Settings();
    const uint8_t basic = table ? table->queueSlotsBasic : 1;
    const uint8_t most = table ? table->queueSlotsMax : 4;
    // The maximum wins over the basic count: basic 2 with maximum 0 gives 0 slots, which by the
    // test in MakeJob still lets a single job run.
    queueSlots = std::min(basic, most);
    // Made even without settings, because AppendBonusDrop copies it without a null test.
    BonusDrop = std::make_shared<EntityDrop>();
    if (table) {
        BonusDrop->ID(table->Bonus.id());
        BonusDrop->Count = table->Bonus.Count();
    }
}

// ---- queueing ----

ComponentJobQueueData::JobPtr ComponentJobQueueData::MakeJob(int32_t duration, int32_t itemId, double count) {
    if (!jobs) jobs.emplace();
    // The job under way takes no slot: with queueSlots at 1, a first and a second job are accepted
    // and a third is refused with null.
    if (jobs->size() > queueSlots) {
        ComponentJobQueue* kind = Owner();
        engine::Log::Error("Jobs queue for " + (kind ? kind->Name() : std::string()) + " is full!");
        return nullptr;
    }
    const int64_t now = Clocks::time;
    // A job starts when the last one queued ends, or now if the queue is empty. At time 100, a job
    // of 30 ends at 130, and one of 20 added right after it ends at 150.
    const int64_t start = !jobs->empty() && lastAddedJob ? lastAddedJob->endingTime : now;
    auto job = std::make_shared<EntityJob>(itemId, count, start + duration);
    jobs->push_back(job);
    lastAddedJob = job;
    if (EntityBase* owner = Entity()) owner->StateChange(this, EntityState::PRODUCE);
    return job;
}

// Takes the result of MakeJob as it is, so a refused job, being null, raises no event. Listeners
// of the entity itself hear of a job before the global ones.
ComponentJobQueueData::JobPtr ComponentJobQueueData::Announce(JobPtr job, bool enqueued) {
    if (!job) return nullptr;
    if (enqueued) {
        Extensions::Execute(OnProduceEnqueue, this, job.get());
        Extensions::Execute(OnGlobalProduceEnqueue, this, job.get());
    }
    // Begin is raised here only for a job that starts at once. One queued behind others gets its
    // begin event from UpdateSecond when its turn comes. The queue is read again because the
    // enqueue listeners have run in between.
    if (jobs && jobs->size() == 1 && jobs->front() == job) RaiseBegin(job.get());
    return job;
}

// Shared failure path of the recipe overloads: logs the item and entity, then returns null as a
// full queue does, so callers have one failure value to test.
ComponentJobQueueData::JobPtr ComponentJobQueueData::RecipeMissing(const ItemData* item) {
    const EntityBase* owner = Entity();
    engine::Log::Error("Failed to add task: receipe for item \"" + (item ? item->Name() : std::string("null")) +
                       "\" not found for entity " + (owner ? owner->name() : std::string()));
    return nullptr;
}

ComponentJobQueueData::JobPtr ComponentJobQueueData::AddJob(ItemData* item, int32_t count) {
    const ItemCraftData* recipe = GetRecipe(item);
    if (!recipe) return RecipeMissing(item);
    return Announce(MakeJob(recipe->Time, item->id, count), true);
}

ComponentJobQueueData::JobPtr ComponentJobQueueData::AddJob(ItemData* item) {
    const ItemCraftData* recipe = GetRecipe(item);
    if (!recipe) return RecipeMissing(item);
    return AddJob(recipe);
}

ComponentJobQueueData::JobPtr ComponentJobQueueData::AddJob(const ItemCraftData* recipe) {
    if (!recipe) return RecipeMissing(nullptr);
    return AddJob(recipe->Time, recipe->Item.id(), recipe->Item.Count());
}

ComponentJobQueueData::JobPtr ComponentJobQueueData::AddJob(int32_t duration, int32_t itemId, double count) {
    return Announce(MakeJob(duration, itemId, count), true);
}

ComponentJobQueueData::JobPtr ComponentJobQueueData::AddJob(int32_t duration) {
    // A bare timer: the id -1 makes FinishJob add no product, and no enqueue event is raised,
    // though begin, update and finish events still are.
    return Announce(MakeJob(duration, -1, 0.0), false);
}

// ---- reading and plain changes ----

EntityJob* ComponentJobQueueData::GetCurrentJob() const {
    // The queue keeps ownership, so the pointer should not be held past the job's finish or a
    // ClearJobs.
    return GotJob() ? jobs->front().get() : nullptr;
}

void ComponentJobQueueData::SetDrop(const DropList* drops) {
    if (drops) {
        // Copies the list but shares the drop objects in it, so a claim that lowers a Count is
        // seen through the caller's list too.
        drop = *drops;
    } else {
        drop.reset();
    }
    RaiseDropUpdate();
}

void ComponentJobQueueData::ClearJobs() {
    if (jobs) jobs->clear();
    lastAddedJob = nullptr;
}

void ComponentJobQueueData::ClearDrop() {
    if (!GotDrop()) return;
    drop->clear();
    RaiseDropUpdate();
}

void ComponentJobQueueData::SetSlotCount(uint8_t count) {
    // Only ever raises the count; a smaller value is ignored. The settings' maximum is not applied
    // here.
    queueSlots = std::max(queueSlots, count);
}

bool ComponentJobQueueData::IsClaimAllowed() {
    // With no listener the claim is allowed; the flag is handed to the listeners so that they can
    // veto it.
    bool allowed = true;
    Extensions::Execute(OnTryClaim, this, allowed);
    return allowed;
}

// ---- the per-second update ----

void ComponentJobQueueData::UpdateSecond(float /*delta*/) {
    const ComponentJobQueueSettings* table = Settings();
    // Tested before any job finishes, since FinishJob starts the period afresh and that new period
    // must not end in the same pass.
    if (table && table->UseBonusTime && BonusActive && Clocks::time >= bonusTime) EndBonusPeriod();
    if (!GotJob()) return;
    // Every due job finishes now, in queue order, so a queue that fell due while the game was closed catches up
    // in one update.
    while (GotJob() && jobs->front()->CheckJobDone()) {
        // This copy keeps the job alive after FinishJob has popped it from the queue, as the
        // finish events still use it.
        JobPtr finished = jobs->front();
        FinishJob(finished);
        // Also raised for a job that is itself already due, so in a catch-up each job still gets
        // begin before finish.
        if (GotJob()) RaiseBegin(jobs->front().get());
    }
    if (GotJob()) {
        Extensions::Execute(OnProduceUpdate, this, jobs->front().get());
        return;
    }
    // Reached only when this pass emptied the queue, as an idle one returned earlier. The entity
    // therefore leaves its producing state once, not every second.
    lastAddedJob = nullptr;
    if (EntityBase* owner = Entity()) owner->StateChange(this, EntityState::NONE);
}

void ComponentJobQueueData::FinishJob(const JobPtr& job) {
    const ComponentJobQueueSettings* table = Settings();
    if (job->ID() >= 0) {
        // With a maximum of 0 slots the list is replaced, so each product discards whatever was
        // still unclaimed; otherwise products pile up.
        if (table && table->queueSlotsMax == 0) {
            drop.emplace();
        } else if (!drop) {
            drop.emplace();
        }
        drop->push_back(std::make_shared<EntityDrop>(*job));
    }
    // Popped before the events go out, so listeners already see the next job at the front.
    jobs->pop_front();
    if (table && table->UseBonusTime) {
        // Counted from the current time, not from the job's ending time, and each finished job
        // pushes the end of the period back again.
        bonusTime = Clocks::time + table->BonusTime;
        BonusActive = true;
        AppendBonusDrop();
    }
    Extensions::Execute(OnProduceFinish, this, job.get());
    Extensions::Execute(OnGlobalProduceFinish, this, job.get());
    RaiseDropUpdate();
}

void ComponentJobQueueData::AppendBonusDrop() {
    // A fresh drop each time, so a partial claim of one period's bonus never lowers a later one.
    auto bonus = std::make_shared<EntityDrop>(*BonusDrop);
    if (!drop) drop.emplace();
    drop->push_back(bonus);
    // Held weakly, so this record does not keep a claimed bonus alive and EndBonusPeriod can tell
    // which ones are gone.
    bonusDrops_.push_back(bonus);
}

void ComponentJobQueueData::EndBonusPeriod() {
    BonusActive = false;
    // A lone bonus drop stays claimable; otherwise the newest bonus drop still waiting goes.
    if (drop && drop->size() >= 2) {
        // Walks from the newest bonus back, passing over those already claimed. With a product and
        // bonuses b1 and b2 waiting, b2 is removed and b1 stays.
        for (auto it = bonusDrops_.rbegin(); it != bonusDrops_.rend(); ++it) {
            DropPtr bonus = it->lock();
            auto place = bonus ? std::find(drop->begin(), drop->end(), bonus) : drop->end();
            if (place == drop->end()) continue;
            drop->erase(place);
            break;
        }
    }
    // Forgets the bonuses that no longer wait in the list, so the record does not grow from period
    // to period.
    std::erase_if(bonusDrops_, [this](const std::weak_ptr<EntityDrop>& held) {
        DropPtr bonus = held.lock();
        return !bonus || !drop || std::find(drop->begin(), drop->end(), bonus) == drop->end();
    });
    Extensions::Execute(OnBonusEnd);
}

// ---- claiming ----

ComponentJobQueueData::DropPtr ComponentJobQueueData::Find(const EntityDrop* which) const {
    // Turns a caller's raw pointer into the shared one by address alone, without reading through
    // it, so a drop that is no longer waiting gives null.
    if (!drop || !which) return nullptr;
    for (const DropPtr& held : *drop) {
        if (held.get() == which) return held;
    }
    return nullptr;
}

// Null if the entity, its player or the player's items are missing; the claim and purchase methods
// treat that as a refusal.
PlayerItems* ComponentJobQueueData::Items() const {
    EntityBase* owner = Entity();
    ::Player* player = owner ? owner->Player() : nullptr;
    return player ? player->Items.Get() : nullptr;
}

engine::Object* ComponentJobQueueData::Source() const {
    EntityBase* owner = Entity();
    return owner ? owner->ViewGameObject() : nullptr;
}

void ComponentJobQueueData::AddExperience(double amount) const {
    if (PlayerItems* items = Items())
        items->AddItem(::Item::ExperienceID(), amount, nullptr, PlayerItems::ProcessMethod::NoCheck,
                       DisplayType::Normal);
}

bool ComponentJobQueueData::ClaimDrop(bool one) {
    if (!GotDrop()) return false;
    return ClaimDrop(drop->front().get(), one, DisplayType::Normal, false);
}

// With byType and not one, every waiting drop with the same item id is claimed as well. False may
// then come after some were already handed over, as the first refusal ends the loop.
bool ComponentJobQueueData::ClaimDrop(EntityDrop* which, bool one, DisplayType /*display*/, bool byType) {
    DropPtr held = Find(which);
    if (!held || !ClaimOne(held, one)) return false;
    if (!byType || one) return true;
    const int32_t id = held->ID();
    while (drop) {
        // Searched from the start each time, because ClaimOne erases from the list and its
        // listeners may change it, which would leave an iterator invalid.
        auto next = std::find_if(drop->begin(), drop->end(), [id](const DropPtr& d) { return d->ID() == id; });
        if (next == drop->end()) break;
        if (!ClaimOne(*next, false)) return false;
    }
    return true;
}

// The drop is passed by value on purpose: callers hand in an element of the list, and a reference
// to it would not survive the erase below.
bool ComponentJobQueueData::ClaimOne(DropPtr which, bool one) {
    PlayerItems* items = Items();
    if (!items || !IsClaimAllowed()) return false;
    const double amount = one ? 1.0 : which->Count;
    // The inventory is asked first, so a refusal leaves the drop's count and the list as they
    // were.
    if (!items->AddItem(which->ID(), amount, Source(), PlayerItems::ProcessMethod::Reject, DisplayType::Normal))
        return false;
    which->Count = std::max(0.0, which->Count - amount);
    if (which->Count <= 0.0) std::erase(*drop, which);
    const ItemData* item = which->AsItem();
    // Any item that gives experience gives at least 1: 2 units at 0.25 come to 0.5 and are raised
    // to 1.
    if (item && item->ExpOnUse > 0.0) AddExperience(std::max(amount * item->ExpOnUse, 1.0));
    RaiseDropUpdate();
    Extensions::Execute(OnDropClaimed, this, which.get());
    Extensions::Execute(OnGlobalDropClaimed, this, which.get());
    if (!GotDrop()) {
        Extensions::Execute(OnDropsClaimed, this);
        Extensions::Execute(OnGlobalDropsClaimed, this);
    }
    return true;
}

bool ComponentJobQueueData::ClaimDropAll(bool onlyAll, const Factors* factors, DisplayType /*display*/) {
    PlayerItems* items = Items();
    if (!GotDrop() || !items) return false;
    // With onlyAll, a single drop of which the inventory declines even one unit stops the claim
    // before anything is taken.
    if (onlyAll) {
        for (const DropPtr& waiting : *drop) {
            if (!items->CanAddItem(waiting->ID(), 1.0, PlayerItems::ProcessMethod::Reject)) return false;
        }
    }
    bool claimed = false;
    while (GotDrop()) {
        DropPtr oldest = drop->front();
        const ItemData* item = oldest->AsItem();
        // Items absent from the factors keep their plain count. With a factor of 0.5, a count of 5
        // becomes 2.5 and pays 2, while 7 becomes 3.5 and pays 4.
        double factor = 1.0;
        if (factors) {
            if (auto found = factors->find(item); found != factors->end()) factor = found->second;
        }
        // The default rounding mode takes halves to the even neighbour.
        const double amount = std::nearbyint(oldest->Count * factor);
        // The first refusal ends the loop but keeps what was already claimed, and the result is
        // true if at least one drop went through.
        if (!items->AddItem(oldest->ID(), amount, Source(), PlayerItems::ProcessMethod::Reject, DisplayType::Normal))
            break;
        if (item && item->ExpOnUse > 0.0) AddExperience(std::max(1.0, std::nearbyint(item->ExpOnUse * oldest->Count)));
        Extensions::Execute(OnDropClaimed, this, oldest.get());
        Extensions::Execute(OnGlobalDropClaimed, this, oldest.get());
        // Here the drop leaves the list after its claimed events, whereas ClaimOne removes it
        // before them.
        std::erase(*drop, oldest);
        claimed = true;
    }
    if (!claimed) return false;
    // Raised once for the whole batch instead of once per drop.
    RaiseDropUpdate();
    if (!GotDrop()) {
        Extensions::Execute(OnDropsClaimed, this);
        Extensions::Execute(OnGlobalDropsClaimed, this);
    }
    return true;
}

// ---- speeding up and slots ----

bool ComponentJobQueueData::SpeedUp() {
    if (!GotJob()) return false;
    PlayerItems* items = Items();
    const double price = GamePricing::SpeedUpPrice(this);
    // The gems must be taken before the job is finished; a failed payment leaves the queue
    // untouched.
    if (!items || !items->RemoveItem(::Item::GemID(), price, Source(), DisplayType::Normal)) return false;
    DoCurrentJob();
    return true;
}

void ComponentJobQueueData::DoCurrentJob() {
    if (!GotJob()) return;
    // The whole queue moves by what the current job had left, so the jobs behind it keep their spacing.
    const int64_t shift = Clocks::time - jobs->front()->endingTime;
    // At time 100 with jobs ending at 130 and 150 the shift is -30, giving 100 and 120.
    for (const JobPtr& job : *jobs)
        job->endingTime += shift;
    // Finishes the job at once through the usual path, with its drops and events, instead of
    // waiting for the next tick.
    UpdateSecond(0.0f);
}

// Slots count from 1 and are sold strictly in order: only the one right after queueSlots has a
// price, any other gives -1.
int32_t ComponentJobQueueData::SlotPrice(int32_t slot) {
    ComponentJobQueueSettings* table = Settings();
    if (!table || slot > table->queueSlotsMax || slot != queueSlots + 1) return -1;
    // The formula's "i" is the number of slots beyond the basic ones: with 2 basic slots, the
    // third is priced with i = 1.
    return table->SlotPrice.EvaluateToInt({{"i", static_cast<double>(slot - table->queueSlotsBasic)}});
}

bool ComponentJobQueueData::SlotPurchase() {
    const int32_t price = SlotPrice(queueSlots + 1);
    PlayerItems* items = Items();
    // Refuses both the -1 of a slot that is not for sale and a price of zero, so the count stays
    // within the maximum.
    if (price <= 0 || !items) return false;
    if (!items->RemoveItem(::Item::GemID(), price, Source(), DisplayType::Normal)) return false;
    ++queueSlots;
    Extensions::Execute(OnQueueUpdate);
    return true;
}

// ---- recipes ----

const ItemCraftData* ComponentJobQueueData::GetRecipe(int32_t itemId) const {
    const ComponentJobQueueSettings* table = Settings();
    return table ? table->GetRecipe(itemId) : nullptr;
}

const ItemCraftData* ComponentJobQueueData::GetRecipe(const ItemData* item) const {
    const ComponentJobQueueSettings* table = Settings();
    return table ? table->GetRecipe(item) : nullptr;
}

const ItemCraftData* ComponentJobQueueData::GetRecipeByComponent(int32_t itemId) const {
    const ComponentJobQueueSettings* table = Settings();
    return table ? table->GetRecipeByComponent(itemId) : nullptr;
}

// ---- events, view and save ----

void ComponentJobQueueData::RaiseDropUpdate() {
    Extensions::Execute(OnDropUpdate, this);
    Extensions::Execute(OnGlobalDropUpdate, this);
}

void ComponentJobQueueData::RaiseBegin(EntityJob* job) {
    Extensions::Execute(OnProduceBegin, this, job);
    Extensions::Execute(OnGlobalProduceBegin, this, job);
}

void ComponentJobQueueData::OnViewEnable(EntityView* view) {
    // The base call comes first: it stores the view and adds the required parts, which begin
    // listeners may look for.
    ComponentDataBase::OnViewEnable(view);
    // A freshly built view starts showing the progress of the job under way.
    if (GotJob()) RaiseBegin(jobs->front().get());
}

namespace {
template <class Record>
JsonArrayPtr WriteRecords(const std::vector<std::shared_ptr<Record>>& records) {
    auto list = std::make_shared<JsonArray>(static_cast<int32_t>(records.size()));
    for (const auto& record : records)
        list->Add(record->Serialize());
    return list;
}
}  // namespace

JsonObjectPtr ComponentJobQueueData::Serialize() {
    const uint8_t basic = Settings() ? Settings()->queueSlotsBasic : 1;
    // Null means nothing differs from a fresh queue, so an idle entity with its basic slots adds
    // nothing to the save.
    if (!GotJob() && !GotDrop() && queueSlots <= basic) return nullptr;
    auto json = std::make_shared<JsonObject>();
    if (GotJob()) json->Set("jb", WriteRecords(std::vector<JobPtr>(jobs->begin(), jobs->end())));
    if (GotDrop()) json->Set("dr", WriteRecords(*drop));
    if (queueSlots > basic) json->Set("s", queueSlots);
    return json;
}

void ComponentJobQueueData::Deserialize(const JsonObjectPtr& data) {
    lastAddedJob = nullptr;
    // Jobs are always replaced, even when none were saved, while the drops are replaced only if
    // the save holds a list of them.
    jobs.emplace();
    if (JsonArrayPtr saved = JSONHelper::Get<JsonArrayPtr>(data, "jb", nullptr)) {
        for (const AnyValue& element : *saved) {
            JsonObjectPtr record = element.RefAs<JsonObject>();
            if (!record) continue;
            // Ends up as the last job loaded, so the next one added is timed to follow it. Jobs
            // already past their end are finished by the next UpdateSecond.
            lastAddedJob = std::make_shared<EntityJob>(record);
            jobs->push_back(lastAddedJob);
        }
    }
    if (JsonArrayPtr saved = JSONHelper::Get<JsonArrayPtr>(data, "dr", nullptr)) {
        drop.emplace();
        // Which drops were bonuses is not saved, so loaded ones count as ordinary and do not go
        // when a bonus period ends.
        bonusDrops_.clear();
        for (const AnyValue& element : *saved) {
            if (JsonObjectPtr record = element.RefAs<JsonObject>())
                drop->push_back(std::make_shared<EntityDrop>(record));
        }
    }
    const ComponentJobQueueSettings* table = Settings();
    const int32_t basic = table ? table->queueSlotsBasic : 1;
    const int32_t most = table ? table->queueSlotsMax : 4;
    const int32_t slots = JSONHelper::Get<int32_t>(data, "s", basic);
    // Clamped as a wide integer before narrowing, so a saved 300 becomes the maximum and does not
    // wrap to 44. With basic 2 and maximum 4, a saved 1 gives 2 and a saved 6 gives 4.
    queueSlots = static_cast<uint8_t>(std::min(std::max(slots, basic), most));
}
