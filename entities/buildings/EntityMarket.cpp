/*
 * Turns the coins stored in selected farms into candies and lootboxes and pays them out after a
 * harvest. Farms enter and leave the selection with their worth fixed in a record, and
 * StartHarvest empties them and moves those amounts into the success totals. GetReward pays these
 * totals, at once or after a quest that the harvest began. The success totals are what the save
 * keeps; the selection and its running totals last for the session. The number of growing farms
 * decides whether the market has a view and whether its timer is announced.
 */
#include "entities/buildings/EntityMarket.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/anim/SpawnPool.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "entities/EntitiesController.h"
#include "entities/buildings/EntityBuilderDeliveryView.h"
#include "entities/farms/EntityFarm.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/Extensions.h"
#include "foundation/InvariantNumber.h"
#include "foundation/ItemData.h"
#include "foundation/JSONHelper.h"
#include "player/Item.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "screens/drop/DropAnimator.h"
#include "scripting/CBQuestManager.h"
#include "scripting/quests/QuestDatabase.h"
#include "scripting/stages/TutorialActonVisibility.h"
#include "scripting/tutorial/DynamicTarget.h"
#include "world/EntityView.h"

REGISTER_CLASS(EntityMarket, EntityBase)

void EntityMarket::Describe(engine::ClassBuilder<EntityMarket>& c) {
    c.Field("CoinsToCandies", &EntityMarket::CoinsToCandies)
        .Field("convertUpgradeName", &EntityMarket::convertUpgradeName)
        .Field("lootboxUnlockCondition", &EntityMarket::lootboxUnlockCondition)
        .Field("lootboxType", &EntityMarket::lootboxType)
        .Field("lootboxCount", &EntityMarket::lootboxCount)
        .Field("farmsRequiredShow", &EntityMarket::farmsRequiredShow)
        .Field("farmsRequiredTimer", &EntityMarket::farmsRequiredTimer)
        .Field("GemResetPrice", &EntityMarket::GemResetPrice)
        .Field("HarvestQuest", &EntityMarket::HarvestQuest);
}

// ---- queries ----

EntityMarket* EntityMarket::Instance() {
    // The kept market is used until it is destroyed; then the current player's registry is
    // searched again, and null is the answer when it has none.
    if (EntityMarket* kept = instance.Get(); kept && !kept->IsDestroyed()) return kept;
    ::Player* current = ::Player::Current();
    EntitiesController* registry = current ? current->Entities.Get() : nullptr;
    instance = registry ? registry->GetEntity<EntityMarket>() : nullptr;
    return instance.Get();
}

double EntityMarket::CandiesCount(const EntityFarm* farm) {
    EntityMarket* market = Instance();
    if (!market || !farm) return 0.0;
    return market->CoinsWorth(farm->CoinsStored);
}

int32_t EntityMarket::Lootbox(const EntityFarm* farm) {
    return LootboxesFor(CandiesCount(farm));
}

double EntityMarket::GetCurrencyGained() {
    double coins = 0.0;
    if (EntitiesController* registry = Controller.Get()) {
        // The coins are summed first and converted once, so a formula that is not proportional can
        // give a different result from adding up CandiesCount over the farms.
        for (EntityFarm* farm : registry->GetEntities<EntityFarm>())
            coins += farm->CoinsCollected() + farm->CoinsStored;
    }
    return CoinsWorth(coins);
}

int32_t EntityMarket::GetLootboxesGained() {
    return LootboxesFor(GetCurrencyGained());
}

double EntityMarket::CoinsWorth(double coins) {
    const double candies = CoinsToCandies.Evaluate({Expression::Arg("C", coins)});
    // Each upgrade level doubles the yield: 10 candies stay 10 at level 0 and become 80 at level
    // 3.
    return candies * std::pow(2.0, EntityFarmSettings::GetUpgradeLevel(convertUpgradeName));
}

int32_t EntityMarket::LootboxesFor(double candies) {
    // While the condition is locked there are no boxes, whatever the formula would give.
    if (!lootboxUnlockCondition.IsUnlocked(false)) return 0;
    ::Player* current = ::Player::Current();
    PlayerItems* items = current ? current->Items.Get() : nullptr;
    // The formula also sees the candies already owned and the number of growing farms, so the same
    // farm can be worth a different number of boxes later. That is why the selection records the
    // count.
    const double owned = items ? items->ItemCount(Item::CandyID()) : 0.0;
    return lootboxCount.EvaluateToInt({Expression::Arg("G", candies), Expression::Arg("S", owned),
                                       Expression::Arg("F", EntityFarmSettings::ActiveUpgradeableCount())});
}

bool EntityMarket::InFarmsList(const EntityFarm* farm) {
    EntityMarket* market = Instance();
    // A null farm is turned away here because it would equal the empty reference of a record whose
    // farm is gone.
    if (!market || !farm) return false;
    return std::any_of(market->farms.begin(), market->farms.end(),
                       [farm](const CollectedFarm& record) { return record.Farm.Get() == farm; });
}

// ---- selecting ----

namespace {

// The candies a flight stands for, whole: a count beyond the integers (or none at all) must not reach the
// conversion, whose result would be undefined.
int32_t FlightAmount(double candies) {
    if (!std::isfinite(candies)) return 0;
    constexpr double kMost = std::numeric_limits<int32_t>::max();
    // A count of 5,000,000,000 becomes 2,147,483,647, and the lower bound mirrors it; infinities
    // and NaN were already turned into 0 above.
    return static_cast<int32_t>(std::clamp(candies, -kMost, kMost));
}

}  // namespace

void EntityMarket::AddFarmsToList(EntityFarm* farm) {
    if (!farm) return;
    const double candies = CandiesCount(farm);
    tempCurrencyGainedStored = candies;
    currencyGainedStored += candies;
    const int32_t boxes = Lootbox(farm);
    tempLootboxGainedStored = boxes;
    lootboxGainedStored += boxes;
    // The record keeps the amounts just added to the totals, so RemoveFarmsFromList can subtract
    // exactly these even if the farm's coins or the formulas' inputs have changed since.
    farms.emplace_back(farm, farm->CoinsStored, farm->Production(), candies, boxes);
    // The counter counts from PrevStarsCount to StarsCount, so both totals are set by now.
    DropAnimator::FakeStars(FlightAmount(candies));
    Extensions::Execute(OnAddFarm);
}

void EntityMarket::RemoveFarmsFromList(EntityFarm* farm) {
    auto record =
        std::find_if(farms.begin(), farms.end(), [farm](const CollectedFarm& kept) { return kept.Farm.Get() == farm; });
    // The null test matters after the search as well: a null farm matches a record whose farm no
    // longer exists, and that record must stay.
    if (!farm || record == farms.end()) return;
    // Copied out because erasing the record ends its life, and the amount is still needed for the
    // counter below.
    const double stars = record->Stars;
    currencyGainedStored -= stars;
    lootboxGainedStored -= record->Lootboxes;
    farms.erase(record);
    tempCurrencyGainedStored = 0.0;
    DropAnimator::FakeStarsRemove(FlightAmount(stars), farm);
}

void EntityMarket::OnModeChanged(EntityFarmView::Mode mode) {
    // Going back to Normal drops a selection that was not harvested. StartHarvest empties the list
    // itself, so after a harvest this returns early and leaves the totals alone.
    if (mode != EntityFarmView::Mode::Normal || farms.empty()) return;
    farms.clear();
    tempCurrencyGainedStored = 0.0;
    currencyGainedStored = 0.0;
    lootboxGainedStored = 0;
    HeliReset();
}

void EntityMarket::Cancel() {
    Extensions::Execute(OnCancel);
}

// ---- harvesting ----

void EntityMarket::StartHarvest() {
    // A reward still pending from an earlier harvest is kept: the new one adds to it.
    // By index: what a farm raises as it is emptied may touch the selection.
    for (size_t i = 0; i < farms.size(); ++i) {
        // A copy, since emptying the farm may change the list and leave a reference into it
        // dangling.
        const CollectedFarm record = farms[i];
        PlayEffectHeli(record);
        if (EntityFarm* farm = record.Farm.Get(); farm && !farm->IsDestroyed()) {
            farm->SetRecipe(-1);
            EntityFarmSettings::ClearNonParmanentUpgrades(farm);
        }
        // Outside the test for a living farm: a farm destroyed since it was selected still pays
        // what was recorded for it.
        success_lootboxGainedStored += record.Lootboxes;
        success_currencyGainedStored += record.Stars;
    }
    // The totals stay until the reward is handed out.
    farms.clear();

    QuestDatabase* quests = QuestDatabase::Instance();
    QuestData* quest = quests ? (*quests)[HarvestQuest] : nullptr;
    ::Player* current = ::Player::Current();
    CBQuestManager* manager = current ? current->Quests.Get() : nullptr;
    // When the quest begins, the reward stays pending in the success totals, which Write saves.
    // When there is no quest or manager, or the quest does not begin, it is paid straight away.
    if (quest && manager && manager->QuestBegin(quest)) {
        Extensions::Execute(OnHarvestModeStarted);
        return;
    }
    GetReward();
}

void EntityMarket::GetReward() {
    // Found before HeliReset, which destroys the market's own view, the fallback source.
    engine::Object* source = RewardSource();
    const double candies = success_currencyGainedStored;
    const int32_t boxes = success_lootboxGainedStored;
    EntityFarmSettings* rules = EntityFarmSettings::Instance();
    Pay(rules ? rules->SeedItem : -1, candies, source);
    Pay(lootboxType, boxes, source);
    // Listeners are told to show the reward while the totals still hold it; a harvest worth
    // nothing skips this.
    if (candies != 0.0 || boxes != 0) Extensions::Execute(OnShowReward);
    // Cleared before HeliReset and OnGetReward raise their events, so listeners there no longer
    // find the paid amounts.
    currencyGainedStored = 0.0;
    lootboxGainedStored = 0;
    success_currencyGainedStored = 0.0;
    success_lootboxGainedStored = 0;
    HeliReset();
    Extensions::Execute(OnGetReward);
}

void EntityMarket::Pay(int32_t id, double amount, engine::Object* source) {
    ::Player* owner = Player();
    // The market's own player is paid first; the current player stands in when it has none.
    if (!owner) owner = ::Player::Current();
    PlayerItems* items = owner ? owner->Items.Get() : nullptr;
    if (items && items->AddItem(id, amount, source, PlayerItems::ProcessMethod::NoCheck, DisplayType::Drop)) return;
    engine::Log::Error("The market " + ToString() + " could not hand out " + InvariantNumber::Format(amount) +
                           " of item " + std::to_string(id),
                       this);
}

// ---- the helicopters ----

engine::SpawnPool* EntityMarket::HeliPool() {
    return &engine::SpawnPool::FindOrCreate(HeliPoolName);
}

void EntityMarket::PlayEffectHeli(const CollectedFarm& record) {
    EntityFarm* farm = record.Farm.Get();
    engine::SpawnPool* pool = HeliPool();
    if (!farm || !pool) return;
    engine::Object* heli = pool->SpawnListed(HeliTemplateName, HeliTemplatePath, farm->ViewObjectPosition());
    if (!heli) {
        engine::Log::Error(std::string("The market's helicopter template ") + HeliTemplatePath + " is missing", this);
        return;
    }
    if (auto* look = heli->GetComponent<EntityBuilderDeliveryView>()) {
        const ItemData* product = record.Production.Get();
        const std::string& icon = product ? product->Icon() : std::string();
        // The picture is set even when there is no icon, so a helicopter reused from the pool does
        // not keep the crate picture of its last flight.
        look->SetImage(icon.empty() ? nullptr : engine::RenderAssets::SpriteAt(icon));
    }
    heli->SetActive(true);
    // Given back to the pool after the delay rather than destroyed, so a later harvest can use it
    // again.
    pool->Despawn(*heli, HeliSeconds);
}

void EntityMarket::HeliReset() {
    tempCurrencyGainedStored = 0.0;
    Extensions::Execute(OnReset);
    TutorialActonVisibility::RefreshBlocked(this);
    // The view is taken away and CheckTimer decides whether it returns: it does so at once if
    // enough farms are still growing, and otherwise when a later recipe brings the count up to the
    // threshold.
    ViewObjectDestroy();
    CheckTimer();
}

// ---- the view ----

void EntityMarket::CheckTimer(EntityFarm* /*farm*/) {
    // The two thresholds are tested separately: with 2 to show and 4 for the timer, 3 growing
    // farms bring the view but no timer.
    const int32_t growing = EntityFarmSettings::ActiveUpgradeableCount();
    if (growing >= farmsRequiredShow && !ViewObject) ViewObjectCreate();
    if (growing >= farmsRequiredTimer) Extensions::Execute(OnTimerStart, this);
}

engine::Object* EntityMarket::ViewObjectInstantiate(EntityData* definition) {
    // The same threshold as in CheckTimer, repeated here so that a view requested from elsewhere
    // is refused too.
    if (EntityFarmSettings::ActiveUpgradeableCount() < farmsRequiredShow) return nullptr;
    return EntityBase::ViewObjectInstantiate(definition);
}

void EntityMarket::OnViewEnable() {
    CheckTimer();
    if (HaveReward()) Extensions::Execute(OnShowReward);
    EntityBase::OnViewEnable();
}

engine::Object* EntityMarket::RewardSource() const {
    if (const auto* targets = DynamicTarget::Find(RewardSourceName)) {
        // The first target still alive wins; with none left, the reward comes from the market's
        // own view.
        for (const engine::Ref<DynamicTarget>& target : *targets) {
            if (DynamicTarget* live = target.Get()) return &live->Owner();
        }
    }
    return ViewGameObject();
}

// ---- life cycle ----

void EntityMarket::Init() {
    EntityBase::Init();
    // The market initialised last becomes the one Instance returns, without a registry search.
    instance = this;
    recipeToken_ = EntityFarm::OnGlobalRecipeSet.Subscribe([this](EntityFarm* farm) { CheckTimer(farm); });
    modeToken_ = EntityFarmView::OnModeChanged.Subscribe([this](EntityFarmView::Mode mode) { OnModeChanged(mode); });
    lootboxUnlockCondition.Init(Player());
    CheckContent();
}

void EntityMarket::CheckContent() const {
    if (!Item::Get(lootboxType))
        engine::Log::Error("The market " + name() + " hands out lootboxes of item " + std::to_string(lootboxType) +
                               ", which names no item",
                           this);
}

void EntityMarket::Destroy(bool isClearing, bool removeView) {
    lootboxUnlockCondition.Unsubscribe();
    // These events belong to the farm classes and outlast the market, while the handlers hold its
    // bare pointer, so they must be withdrawn before it goes.
    EntityFarm::OnGlobalRecipeSet.Unsubscribe(recipeToken_);
    EntityFarmView::OnModeChanged.Unsubscribe(modeToken_);
    recipeToken_ = {};
    modeToken_ = {};
    EntityBase::Destroy(isClearing, removeView);
}

// ---- saving ----

bool EntityMarket::Write(MiniJson::Writer& out) {
    EntityBase::Write(out);
    // Harvested but unpaid amounts are saved, so a reward waiting on its quest survives a restart.
    out.Member("c", success_currencyGainedStored);
    out.Member("l", success_lootboxGainedStored);
    return true;
}

void EntityMarket::Deserialize(const JsonObjectPtr& data) {
    EntityBase::Deserialize(data);
    success_currencyGainedStored = JSONHelper::Get<double>(data, "c", 0.0);
    success_lootboxGainedStored = JSONHelper::Get<int32_t>(data, "l", 0);
}
