/*
 * Runs one farm's production. timerStart marks the quick tick at which the running cycle began,
 * _duration its length and totalIncome_ the coins an ordinary finish adds to CoinsStored; the
 * catch-up instead works out length and drop anew for the periods of a timetable. The multipliers
 * come from the bonus record that EntityFarmSettings hands out on Subscribe, so a change of seed
 * sets the recipe first, then subscribes, then recomputes duration and income. Taps move the store
 * to the player and restart a manual farm. Loading restores the same state and ends with a
 * catch-up from the saved cycle start.
 */
#include "entities/farms/EntityFarm.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/ClassRegistry.h"
#include "entities/components/ComponentMapObjectData.h"
#include "foundation/Clocks.h"
#include "foundation/Extensions.h"
#include "foundation/ItemData.h"
#include "foundation/ItemDatabase.h"
#include "foundation/JSONHelper.h"
#include "gui/GUIManager.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "screens/boiler/UIBoilerOverlay.h"
#include "screens/cards/UIRecipeSelector.h"
#include "world/views/EntityFarmView.h"

REGISTER_CLASS(EntityFarm, EntityBase)

namespace {

// Halves to the even neighbour under the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int64_t RoundToEven(double value) {
    return static_cast<int64_t>(std::nearbyint(value));
}

}  // namespace

// ---- creation ----

void EntityFarm::Describe(engine::ClassBuilder<EntityFarm>& c) {
    c.Field("price", &EntityFarm::price).Field("tier", &EntityFarm::tier);
    c.Field("ItemsProduced", &EntityFarm::ItemsProduced);
}

// CalculateIncome reads UpgradeInfo without a null check, so the farm points at the shared empty
// bonus until Subscribe gives it a record of its own.
EntityFarm::EntityFarm() : UpgradeInfo(EntityFarmSettings::EmptyBonus()) {}

EntityFarm::~EntityFarm() = default;

// ---- read-only values ----

const EntityFarm::Config* EntityFarm::ActiveRecipe() const {
    // An index of -1 or past the list reads as no seed.
    return activeRecipe_ >= 0 && activeRecipe_ < static_cast<int32_t>(ItemsProduced.size())
               ? &ItemsProduced[static_cast<size_t>(activeRecipe_)]
               : nullptr;
}

// The index is the pointer's distance from the start of ItemsProduced, so the recipe must point
// into this very vector, as the result of FindRecipe does. Null clears the seed.
void EntityFarm::ActiveRecipe(const Config* recipe) {
    const int32_t index = recipe ? static_cast<int32_t>(recipe - ItemsProduced.data()) : -1;
    if (index == activeRecipe_) return;
    // Production reads activeRecipe_, so the index has to be set before the item is looked up.
    activeRecipe_ = index;
    ItemData* item = Production();
    ProductIncomeMultiplier = item ? EntityFarmSettings::GetSeedMultiplier(item) : 1.0;
}

ItemData* EntityFarm::Production() const {
    const Config* recipe = ActiveRecipe();
    return recipe ? recipe->ProductionItem() : nullptr;
}

ItemData* EntityFarm::ItemDefault() const {
    return ItemsProduced.empty() ? nullptr : ItemsProduced.front().ProductionItem();
}

double EntityFarm::BaseIncome() const {
    ItemData* item = Production();
    return item ? item->BasicPrice : 0.0;
}

double EntityFarm::IncomePerSecond() const {
    // A farm without a seed has no cycle length; its income per second is none rather than a division by 0.
    if (_duration <= 0.0f) return 0.0;
    return totalIncome_ * Clocks::TicksPerSecond() / _duration;
}

void EntityFarm::Level(int32_t level) {
    // An unchanged level returns here and raises no income events.
    if (level == _level) return;
    _level = level;
    CalculateIncome();
}

// The income depends on the length through the short-cycle factor, so it is recomputed here too.
void EntityFarm::Duration(float length) {
    _duration = length;
    CalculateIncome();
}

int32_t EntityFarm::Timer() const {
    return IsActive() ? static_cast<int32_t>(Clocks::QuickTime - timerStart) : -1;
}

double EntityFarm::TimerPrecise() const {
    return IsActive() ? Clocks::QuickTimePricese() - static_cast<double>(timerStart) : -1.0;
}

float EntityFarm::Progress() const {
    if (!IsActive()) return 0.0f;
    // The tick under way counts as done: in a 10-tick cycle, 4 elapsed ticks show 0.5 and 9 show
    // 1.
    if (_duration > 1.0f) return std::min(1.0f, static_cast<float>(Timer() + 1) / _duration);
    return 1.0f;
}

// The cap is an entry of FarmBonusLevels, chosen by the default index plus seed level plus rarity.
// With levels 10, 25, 50, 100, a default index of 1, seed level 1 and rarity 0, index 2 gives 50.
// Without rules or levels the cap is 0, so LevelUp refuses a farm at level 1 or above.
int32_t EntityFarm::MaxLevel() const {
    EntityFarmSettings* settings = EntityFarmSettings::Instance();
    if (!settings || settings->FarmBonusLevels.empty()) return 0;
    const std::vector<int32_t>& levels = settings->FarmBonusLevels;
    ItemData* seed = Production();
    // The sum runs in 64 bits and is clamped below, so an index outside the list falls on the
    // first or last entry.
    const int64_t index = static_cast<int64_t>(settings->DefaultMaxFarmLevelIndex) +
                          EntityFarmSettings::GetSeedLevel(seed, 0) + EntityFarmSettings::GetSeedRarity(seed);
    return levels[static_cast<size_t>(std::clamp<int64_t>(index, 0, static_cast<int64_t>(levels.size()) - 1))];
}

ComponentMapObjectData* EntityFarm::map() {
    // mapLooked_ tells whether the lookup has run, because a null _map is a remembered result too.
    // A component added later is not noticed.
    if (!mapLooked_) {
        _map = GetData<ComponentMapObjectData>();
        mapLooked_ = true;
    }
    return _map;
}

// ---- income ----

const EntityFarm::Config* EntityFarm::FindRecipe(int32_t itemId) const {
    for (auto it = ItemsProduced.rbegin(); it != ItemsProduced.rend(); ++it) {
        if (it->Production == itemId) return &*it;
    }
    return nullptr;
}

float EntityFarm::GetDuration(float timeMultiplier) const {
    ItemData* item = Production();
    if (!item) return 0.0f;
    // BasicTime counts seconds and a multiplier below 1 shortens the cycle: 30 seconds at 0.5 give
    // the quick ticks of 15 seconds.
    return static_cast<float>(item->BasicTime) * timeMultiplier * static_cast<float>(Clocks::TicksPerSecond());
}

double EntityFarm::GetDrop(double dropMultiplier) const {
    ItemData* item = Production();
    if (!item) return 0.0;
    // The drop grows linearly with the level: price 4, multiplier 2, level 5 and a seed multiplier
    // of 1.5 give 60 coins.
    return ProductIncomeMultiplier * (item->BasicPrice * dropMultiplier * _level);
}

void EntityFarm::CalculateIncome() {
    // A cycle shorter than a quick tick still ends at most once per tick, so its coins are scaled up to keep the
    // income per second.
    const double factor = _duration > 0.0f && _duration <= 1.0f ? 1.0 / _duration : 1.0;
    // A length of 0.25 ticks gives the factor 4, so a drop of 10 coins is stored as 40 per finish.
    totalIncome_ = factor * GetDrop(UpgradeInfo->FinalDropMultiplier());
    // Raised even when the income came out the same, so one seed change can raise it more than
    // once.
    Extensions::Execute(OnTotalIncomeChanged);
    Extensions::Execute(OnTotalIncomeChangedGlobal, this);
}

// ---- cycles ----

void EntityFarm::StartCycle() {
    timerStart = Clocks::QuickTime;
}

void EntityFarm::RaiseProduceBegin() {
    Extensions::Execute(OnProduceBegin);
    Extensions::Execute(OnGlobalProduceBegin, this);
}

void EntityFarm::RaiseProduceFinish() {
    Extensions::Execute(OnProduceFinish);
    Extensions::Execute(OnGlobalProduceFinish, this);
}

void EntityFarm::FinishCycle() {
    CoinsStored += totalIncome_;
    Extensions::Execute(OnCoinsAdded, CoinsStored);
    // A looped farm raises no finish event; its listeners hear of the cycle through OnCoinsAdded.
    if (IsProductionLooped) {
        StartCycle();
        return;
    }
    // The start is cleared before the event, so finish handlers see a stopped farm and a cycle
    // that one of them starts is not wiped afterwards.
    timerStart = -1;
    RaiseProduceFinish();
}

// Finishes at most one cycle per call, however much time has passed; longer gaps of a looped farm
// need SimulateProduction.
void EntityFarm::OnTick() {
    if (!ActiveRecipe() || !IsActive()) return;
    const auto elapsed = static_cast<float>(Clocks::QuickTime - timerStart);
    if (elapsed < _duration) return;
    FinishCycle();
}

void EntityFarm::SimulateProduction(const BonusTimetable& timetable) {
    if (!IsProductionLooped) {
        // A manual farm can finish at most the cycle it was running.
        OnTick();
        return;
    }
    if (!ActiveRecipe() || !IsActive()) return;
    SimulatePeriods(timetable);
}

// Whole cycles per period, the fraction left over carried into the next period at that period's length. The
// cycle start then moves past the credited cycles, so no ordinary tick afterwards credits one of them again.
void EntityFarm::SimulatePeriods(const BonusTimetable& timetable) {
    // Example: start 100, a period to 125 with length 10 and one to 145 with length 20. The first
    // spans 25 ticks, credits 2 cycles and carries 0.5. The second spans 20 ticks plus 10 carried,
    // credits 1 cycle and carries 0.5 again. The new start is 145 - 10 = 135.
    int64_t start = timerStart;
    double carry = 0.0;
    int64_t credited = 0;
    int64_t lastEnd = start;
    float lastLength = 0.0f;
    for (const auto& period : timetable) {
        if (!period) continue;
        const float length = GetDuration(period->FinalTimeMultiplier());
        // A period without an end lasts until now, as with the farm's own bonus that TimeSkip
        // wraps.
        const int64_t end = period->QuickTimeEnd() > 0 ? period->QuickTimeEnd() : Clocks::QuickTime;
        // A period over before the running start has nothing to give; a seed without a cycle length neither.
        if (end <= start || length <= 0.0f) continue;
        const double drop = GetDrop(period->FinalDropMultiplier());
        // The carry is a fraction of a cycle, so it turns into ticks at this period's length, not
        // at the one it was left over from.
        const int64_t carried = RoundToEven(carry * length);
        const auto span = static_cast<float>(end - start + carried);
        const auto cycles = static_cast<int32_t>(std::floor(span / length));
        // The drop goes in without the short-cycle factor, since whole cycles are counted here
        // even when several fit into one tick.
        CoinsStored += drop * cycles;
        carry = (span - length * static_cast<float>(cycles)) / length;
        start = end;
        credited += cycles;
        lastEnd = end;
        lastLength = length;
    }
    // Without a finished cycle the old start stays, so the time already run still counts.
    if (credited >= 1) timerStart = lastEnd - RoundToEven(carry * lastLength);
}

void EntityFarm::TimeSkip(int32_t seconds) {
    if (!Production() || !UpgradeInfo) return;
    // Moving the start back makes the skipped time look elapsed. An idle farm's start just goes
    // further below 0, so the farm stays idle.
    timerStart -= static_cast<int64_t>(seconds) * Clocks::TicksPerSecond();
    // The whole stretch is paid at the multipliers in force now.
    SimulateProduction(EntityFarmSettings::SinglePeriod(UpgradeInfo));
}

void EntityFarm::OnTimeMultiplierChanged(float /*previous*/, float next) {
    const float length = GetDuration(next);
    if (IsActive() && _duration > 0.0f) {
        // The part of the cycle already done stays done.
        const auto elapsed = static_cast<float>(Clocks::QuickTime - timerStart);
        // The elapsed ticks shrink or grow with the length: 8 of 20 ticks become 4 of 10, so the
        // cycle stays 40% done.
        timerStart = Clocks::QuickTime - RoundToEven(length * elapsed / _duration);
    }
    // Comes after the start was moved, because that step still needs the former _duration.
    Duration(length);
    Extensions::Execute(OnDurationChanged);
}

void EntityFarm::OnDropMultiplierChanged(double /*previous*/, double /*next*/) {
    // Neither argument is needed: the new multiplier is read through UpgradeInfo, so the caller
    // must have stored it before calling.
    CalculateIncome();
}

void EntityFarm::OnAutomatized() {
    IsProductionLooped = true;
    // A running cycle keeps its start; an idle farm begins one at once instead of waiting for a
    // tap.
    if (IsActive()) return;
    StartCycle();
    RaiseProduceBegin();
}

// ---- the seed ----

void EntityFarm::SetRecipe(int32_t itemId) {
    const Config* recipe = FindRecipe(itemId);
    // Choosing the current seed again keeps its store, level and running cycle.
    if (recipe == ActiveRecipe()) return;
    // The bought upgrade levels are not cleared, so the Subscribe below rebuilds the bonus from
    // them.
    EntityFarmSettings::Unsubscribe(this, false);
    coinsCollected_ = 0.0;
    // Coins still in the store are dropped, not paid out; a caller that wants them must collect
    // first.
    CoinsStored = 0.0;
    ActiveRecipe(recipe);
    // Subscribe computes the bonus from BaseIncome, which reads the current seed, so the recipe
    // must be set before this.
    UpgradeInfo = recipe ? EntityFarmSettings::Subscribe(this) : EntityFarmSettings::EmptyBonus();
    IsProductionLooped = UpgradeInfo->IsAutomatized();
    Level(1);
    // Even a manual farm starts its first cycle on planting, without a tap.
    timerStart = recipe ? Clocks::QuickTime : -1;
    Duration(GetDuration(UpgradeInfo->FinalTimeMultiplier()));
    CalculateIncome();
    // The events wait until seed, bonus, timer and income fit together, since handlers may read
    // them all.
    Extensions::Execute(OnItemChanged, recipe);
    if (recipe) RaiseProduceBegin();
    Extensions::Execute(OnGlobalRecipeSet, this);
}

void EntityFarm::UpdateProductLevel(ItemData* item, int32_t /*level*/) {
    if (!item || item != Production()) return;
    // The multiplier is looked up from the stored seed level, so that level must be up to date
    // before the event is raised.
    ProductIncomeMultiplier = EntityFarmSettings::GetSeedMultiplier(item);
    CalculateIncome();
}

// ---- levels ----

double EntityFarm::GetLevelUpPrice(int32_t levels, int32_t offset) const {
    EntityFarmSettings* settings = EntityFarmSettings::Instance();
    if (levels <= 0 || !settings) return 0.0;
    levelPriceArguments[1].Value = BaseIncome();
    levelPriceArguments[2].Value = price;
    levelPriceArguments[3].Value = tier;
    double sum = 0.0;
    const int32_t from = _level + offset;
    // L takes the level each step starts from: at level 5 with offset 0, three levels sum the
    // prices for 7, 6 and 5.
    for (int32_t level = from + levels - 1; level >= from; --level) {
        levelPriceArguments[0].Value = level;
        sum += settings->FarmLevelUpPrice.Evaluate(levelPriceArguments);
    }
    // Rounded once over the sum, so the price of several levels can differ from the sum of single
    // prices.
    return static_cast<double>(RoundToEven(sum));
}

bool EntityFarm::LevelUp(bool forced, int32_t levels) {
    const int32_t cap = MaxLevel();
    if (_level >= cap) return false;
    // Levels beyond the cap are neither charged nor added.
    levels = std::min(levels, cap - _level);
    if (!forced) {
        // The cost is worked out before the level changes, and a failed payment leaves the farm
        // untouched.
        PlayerItems* items = OwnerItems();
        if (!items || !items->RemoveItem(CoinId(), GetLevelUpPrice(levels, 0), Source(), DisplayType::Normal))
            return false;
    }
    if (levels != 0) Level(_level + levels);
    EntityFarmSettings* settings = EntityFarmSettings::Instance();
    if (settings) {
        const std::vector<int32_t>& thresholds = settings->FarmBonusLevels;
        // Counts the thresholds at or below the level, which needs FarmBonusLevels in ascending
        // order: with 10, 25, 50, level 25 gives 2.
        const auto reached =
            static_cast<int32_t>(std::upper_bound(thresholds.begin(), thresholds.end(), _level) - thresholds.begin());
        const std::string& list = settings->FarmBonusList;
        // Takes steps of the bonus list until its stored level matches the thresholds reached. A
        // step that cannot be applied ends the loop, which would otherwise not stop.
        while (EntityFarmSettings::GetUpgradeLevel(list, ID()) < reached &&
               EntityFarmSettings::ApplyNextUpgrade(this, list)) {
        }
    }
    Extensions::Execute(OnLevelUp);
    return true;
}

// ---- buying ----

void EntityFarm::GiveDefaultSeedWhenLocked() {
    ItemData* seed = ItemDefault();
    if (!seed || EntityFarmSettings::IsSeedUnlocked(seed)) return;
    if (PlayerItems* items = CurrentItems())
        items->AddItem(seed->id, 1, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
}

bool EntityFarm::Buy() {
    // A farm bought earlier counts as a success without a charge, which lets OnTap plant the
    // default seed in it again.
    if (_isBuyed) return true;
    PlayerItems* items = OwnerItems();
    if (!items || !items->RemoveItem(CoinId(), PriceForBuy(), Source(), DisplayType::Normal)) return false;
    GiveDefaultSeedWhenLocked();
    _isBuyed = true;
    // Does nothing when the seed is already unlocked; otherwise it makes sure that a bought farm's
    // default seed is.
    if (ItemData* seed = ItemDefault()) EntityFarmSettings::SetSeedUnlocked(seed);
    return true;
}

bool EntityFarm::UnlockDefaultSeed() {
    GiveDefaultSeedWhenLocked();
    return false;
}

// ---- taps and swipes ----

bool EntityFarm::CheckClickable(bool /*isCurrent*/) {
    if (ActiveRecipe()) {
        if (UIBoilerOverlay::IsCouldronMode) {
            if (UIBoilerOverlay* overlay = UIBoilerOverlay::Instance()) overlay->ShowRandomBubbleFarm(this);
            return true;
        }
        // With an empty store there is nothing to collect, so the tap ends here; stored coins let
        // it go on to OnTap.
        return CoinsStored <= 0.0;
    }
    PlayerItems* items = OwnerItems();
    // An unseeded farm lets the tap through when the price can be paid; a bought one costs 0.
    return !items || !items->CanRemoveItem(CoinId(), PriceForBuy());
}

void EntityFarm::CollectStore() {
    const double amount = CoinsStored;
    if (PlayerItems* items = OwnerItems())
        items->AddItem(CoinId(), amount, Source(), PlayerItems::ProcessMethod::NoCheck, DisplayType::Normal);
    // Runs up from the planting of the current seed, as SetRecipe sets it back to 0.
    coinsCollected_ += amount;
    CoinsStored = 0.0;
    // Raised after the store is emptied, so handlers see 0 in CoinsStored.
    Extensions::Execute(OnCoinsCollected);
    Extensions::Execute(OnGlobalCoinsCollected, this);
}

void EntityFarm::OnTap(bool /*isCurrent*/) {
    if (UIBoilerOverlay::IsCouldronMode) {
        if (UIBoilerOverlay* overlay = UIBoilerOverlay::Instance()) overlay->ShowRandomBubbleFarm(this);
        return;
    }
    if (CoinsStored > 0.0) {
        // In the upgrade, market and friends views a tap means something else; the view handles it.
        if (EntityFarmView::CurrentMode() != EntityFarmView::Mode::Normal) return;
        CollectStore();
    }
    // Falls through from the collection above: one tap on a stopped manual farm both collects and
    // starts the next cycle.
    if (ActiveRecipe()) {
        if (!IsActive()) {
            StartCycle();
            RaiseProduceBegin();
        }
        return;
    }
    if (ItemsProduced.empty()) return;
    EntityFarmSettings* settings = EntityFarmSettings::Instance();
    // The selector opens when there is a choice and seed selection is unlocked; otherwise the farm
    // is bought and planted with its first recipe.
    if (ItemsProduced.size() > 1 && settings && settings->SeedUpgradeConditions.IsUnlocked()) {
        UnlockDefaultSeed();
        GUIManager::OpenWindowQueued<UIRecipeSelector>(this, false, false, false);
        return;
    }
    if (Buy()) SetRecipe(ItemsProduced.front().Production);
}

bool EntityFarm::Map_OnSwipedFirst(bool /*isCurrent*/) {
    if (UIBoilerOverlay::IsCouldronMode) {
        if (UIBoilerOverlay* overlay = UIBoilerOverlay::Instance()) overlay->ShowRandomBubbleFarm(this);
        return true;
    }
    // Lets the swipe through when a seeded farm has coins to collect.
    return !ActiveRecipe() || CoinsStored <= 0.0;
}

void EntityFarm::Map_OnSwipedSecond(bool /*isCurrent*/) {
    // An unseeded farm is left alone, so a swipe across the map buys nothing.
    if (ActiveRecipe()) OnTap(false);
}

// ---- the store ----

void EntityFarm::MultiplyIncome(float multiplier) {
    CoinsStored *= multiplier;
    Extensions::Execute(OnCoinsAdded, CoinsStored);
}

void EntityFarm::MultiplyIncomeInstantly(float multiplier) {
    // An empty store first gets one cycle's income, so the multiplier has something to act on:
    // income 50 times 3 leaves 150, while a store of 20 becomes 60. The running cycle ends with
    // it, as in FinishCycle.
    if (CoinsStored <= 0.0) {
        CoinsStored += totalIncome_;
        if (IsProductionLooped) {
            StartCycle();
        } else {
            timerStart = -1;
            RaiseProduceFinish();
        }
    }
    CoinsStored *= multiplier;
    Extensions::Execute(OnCoinsAdded, CoinsStored);
}

void EntityFarm::AddIncome(double coins) {
    CoinsStored += coins;
    Extensions::Execute(OnCoinsAdded, CoinsStored);
}

void EntityFarm::Pump() {
    if (ComponentMapObjectData* data = map()) data->Pump();
}

// ---- the entity ----

void EntityFarm::Init() {
    if (ComponentMapObjectData* data = map()) {
        data->OnSelectFirst.Subscribe([this](bool current) { return CheckClickable(current); });
        data->OnSwipedFirst.Subscribe([this](bool current) { return Map_OnSwipedFirst(current); });
        data->OnSelectSecond.Subscribe([this](bool current) { OnTap(current); });
        data->OnSwipedSecond.Subscribe([this](bool current) { Map_OnSwipedSecond(current); });
    }
    // The event is shared by all farms and outlives this one; the token lets Destroy take out the
    // handler that captured this.
    seedLevelToken_ = EntityFarmSettings::OnSeedLevelChanged.Subscribe(
        [this](ItemData* item, int32_t level) { UpdateProductLevel(item, level); });
}

void EntityFarm::Destroy(bool isClearing, bool removeView) {
    EntityFarmSettings::OnSeedLevelChanged.Unsubscribe(seedLevelToken_);
    // The farm rules keep no record of a farm that is gone: nothing rebuilds their list when the town is
    // cleared, so a record left behind would point at a freed farm.
    EntityFarmSettings::Unsubscribe(this, false);
    // Unsubscribe freed the record that UpgradeInfo pointed into, so the pointer moves to the
    // empty bonus before the base class runs.
    UpgradeInfo = EntityFarmSettings::EmptyBonus();
    EntityBase::Destroy(isClearing, removeView);
}

bool EntityFarm::Write(MiniJson::Writer& out) {
    EntityBase::Write(out);
    // Members at their defaults are left out; Deserialize fills in the same defaults, so the two
    // must change together.
    if (const Config* recipe = ActiveRecipe()) out.Member("i", recipe->Production);
    if (IsActive()) out.Member("qt", timerStart);
    if (CoinsStored > 0.0) out.Member("c", CoinsStored);
    if (coinsCollected_ > 0.0) out.Member("ct", coinsCollected_);
    if (_level > 1) out.Member("lv", _level);
    out.Member("buy", _isBuyed);
    return true;
}

void EntityFarm::Deserialize(const JsonObjectPtr& data) {
    EntityBase::Deserialize(data);
    ActiveRecipe(FindRecipe(JSONHelper::Get<int32_t>(data, "i", -1)));
    const bool seeded = ActiveRecipe() != nullptr;
    // Older profiles kept the cycle start in whole seconds.
    const AnyValue* seconds = data ? data->Find("t") : nullptr;
    timerStart = seconds && !seconds->IsNone() ? Clocks::Time2QuickTime(JSONHelper::Get<int64_t>(data, "t", 0))
                                               : JSONHelper::Get<int64_t>(data, "qt", -1);
    CoinsStored = JSONHelper::Get<double>(data, "c", 0.0);
    coinsCollected_ = JSONHelper::Get<double>(data, "ct", 0.0);
    // Set directly and not through Level, as the income is computed below once the bonus and
    // duration are known.
    _level = JSONHelper::Get<int32_t>(data, "lv", 1);
    // A farm with a seed counts as bought even when the flag was not saved.
    _isBuyed = JSONHelper::Get<bool>(data, "buy", false) || seeded;
    UpgradeInfo = seeded ? EntityFarmSettings::Subscribe(this) : EntityFarmSettings::EmptyBonus();
    IsProductionLooped = UpgradeInfo->IsAutomatized();
    Duration(GetDuration(UpgradeInfo->FinalTimeMultiplier()));
    CalculateIncome();
    // A looped farm needs a start that is not ahead of the clock; a missing one, or one in the
    // future after the clock went back, begins anew now.
    if (IsProductionLooped && (timerStart <= 0 || timerStart > Clocks::QuickTime)) StartCycle();
    // Credits the time since the saved start, including timed bonuses that ended in between.
    if (seeded && IsActive())
        SimulateProduction(EntityFarmSettings::GetBonusTimetable(timerStart, Clocks::QuickTime, UpgradeInfo));
}

// ---- who pays ----

PlayerItems* EntityFarm::OwnerItems() const {
    ::Player* owner = Player();
    if (owner && owner->Items) return owner->Items.Get();
    return CurrentItems();
}

PlayerItems* EntityFarm::CurrentItems() const {
    ::Player* current = ::Player::Current();
    return current ? current->Items.Get() : nullptr;
}

engine::Object* EntityFarm::Source() const {
    return ViewGameObject();
}

int32_t EntityFarm::CoinId() const {
    ItemDatabase* items = ItemDatabase::instance();
    return items ? items->basicCurrencyId() : 0;
}
