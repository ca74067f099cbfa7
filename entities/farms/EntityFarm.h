#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "entities/EntityBase.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/Callback.h"
#include "foundation/Expression.h"
#include "player/Item.h"

class ComponentMapObjectData;
class ItemData;
class PlayerItems;

// An income farm: bought once with coins, it grows one seed at a time. Every cycle, counted in quick ticks of the
// game clock, adds its income to the farm's store until a tap moves the store into the player's coins. A manual
// farm stops after each cycle and waits for the tap; an automated one restarts by itself. The farm rules
// (EntityFarmSettings) drive the ticks and the catch-up after a pause and hand the farm its bonus record.
class EntityFarm : public EntityBase, public IUpgradeable {
public:
    // One recipe of a farm's list ItemsProduced: the item it grows.
    struct Config {
        int32_t Production = -1;

        // None when the id names no definition.
        ItemData* ProductionItem() const { return Item::Get(Production); }

        static void Describe(engine::ClassBuilder<Config>& c) { c.Field("Production", &Config::Production); }
    };

    // ---- authored ----
    double price = 0.0;
    int32_t tier = 1;
    // The first one is the default seed.
    std::vector<Config> ItemsProduced;

    // ---- state ----
    double CoinsStored = 0.0;
    bool IsProductionLooped = false;
    // The quick tick at which the running cycle began; 0 or below while no cycle runs.
    int64_t timerStart = -1;
    // The farm's own bonus while it is registered with the farm rules, else the rules' empty one.
    IBonus* UpgradeInfo = nullptr;
    // The seed multiplier of the current seed.
    double ProductIncomeMultiplier = 0.0;

    // ---- per farm events ----
    Callback<void(const Config*)> OnItemChanged;
    Callback<void()> OnProduceBegin;
    Callback<void()> OnProduceFinish;
    Callback<void(double stored)> OnCoinsAdded;
    Callback<void()> OnCoinsCollected;
    Callback<void()> OnTotalIncomeChanged;
    Callback<void()> OnLevelUp;
    Callback<void()> OnDurationChanged;

    // ---- shared by all farms, each with the farm ----
    static inline Callback<void(EntityFarm*)> OnTotalIncomeChangedGlobal;
    static inline Callback<void(EntityFarm*)> OnGlobalProduceBegin;
    static inline Callback<void(EntityFarm*)> OnGlobalProduceFinish;
    // Raised at the end of every seed change of any farm.
    static inline Callback<void(EntityFarm*)> OnGlobalRecipeSet;
    static inline Callback<void(EntityFarm*)> OnGlobalCoinsCollected;

    // "L", "I", "P", "T": filled before each evaluation of the level price formula, shared by every farm.
    static inline Expression::ArgList levelPriceArguments{{"L", 0.0}, {"I", 0.0}, {"P", 0.0}, {"T", 0.0}};

    EntityFarm();
    ~EntityFarm() override;

    // ---- the farm rules' view of the farm ----
    uint16_t ID() const override { return _ID; }
    int32_t Tier() const override { return tier; }
    double Price() const override { return price; }
    double BaseIncome() const override;
    double TotalIncome() const override { return totalIncome_; }
    double IncomePerSecond() const override;
    double CoinsCollected() const override { return coinsCollected_; }
    bool IsActive() const override { return timerStart > 0; }
    ItemData* Production() const override;
    void OnTick() override;
    void SimulateProduction(const BonusTimetable& timetable) override;
    void TimeSkip(int32_t seconds) override;
    void OnTimeMultiplierChanged(float previous, float next) override;
    void OnDropMultiplierChanged(double previous, double next) override;
    void OnAutomatized() override;

    // ---- read-only values ----
    const Config* ActiveRecipe() const;
    bool IsBuyed() const { return _isBuyed; }
    int32_t Level() const { return _level; }
    // Another level recomputes the income.
    void Level(int32_t level);
    float Duration() const { return _duration; }
    // Recomputes the income.
    void Duration(float length);
    // The first authored seed's item; none without recipes.
    ItemData* ItemDefault() const;
    double PriceForBuy() const { return _isBuyed ? 0.0 : price; }
    // Whole quick ticks since the cycle began, -1 while none runs.
    int32_t Timer() const;
    double TimerPrecise() const;
    float Progress() const;
    int32_t MaxLevel() const;
    bool IsMaxLevel() const { return _level >= MaxLevel(); }
    // The entity's map-object data, looked up once; none when the entity has none.
    ComponentMapObjectData* map();

    // ---- operations ----
    // The authored recipe of that seed item, searched from the last; none.
    const Config* FindRecipe(int32_t itemId) const;
    void SetRecipe(int32_t itemId);
    // The cycle length in quick ticks under a time multiplier; 0 without a seed.
    float GetDuration(float timeMultiplier) const;
    // The coins of one cycle under a drop multiplier, before the short-cycle factor; 0 without a seed.
    double GetDrop(double dropMultiplier) const;
    void CalculateIncome();
    // The coins of `levels` further levels counted from Level + offset.
    double GetLevelUpPrice(int32_t levels, int32_t offset) const;
    bool LevelUp(bool forced, int32_t levels);
    bool Buy();
    void Tap() { OnTap(false); }
    // The second stage of a tap.
    void OnTap(bool isCurrent);
    // The first stage of a tap: true takes the tap here.
    bool CheckClickable(bool isCurrent);
    // The first stage of a swipe.
    bool Map_OnSwipedFirst(bool isCurrent);
    // The second stage of a swipe: a swipe over seeded farms collects them.
    void Map_OnSwipedSecond(bool isCurrent);
    // Always false.
    bool UnlockDefaultSeed();
    void UpdateProductLevel(ItemData* item, int32_t level);
    void MultiplyIncome(float multiplier);
    void MultiplyIncomeInstantly(float multiplier);
    void AddIncome(double coins);
    void Pump();

    // ---- the entity ----
    void Init() override;
    void Destroy(bool isClearing, bool removeView) override;
    bool Write(MiniJson::Writer& out) override;
    void Deserialize(const JsonObjectPtr& data) override;

    static void Describe(engine::ClassBuilder<EntityFarm>& c);

private:
    // Sets the seed, refreshing the seed multiplier when it changes.
    void ActiveRecipe(const Config* recipe);
    void StartCycle();
    void RaiseProduceBegin();
    void RaiseProduceFinish();
    // Adds one cycle's income; an automated farm restarts at now, a manual one stops.
    void FinishCycle();
    // The catch-up of an automated farm over the periods.
    void SimulatePeriods(const BonusTimetable& timetable);
    // The owning player's items, else the current player's.
    PlayerItems* OwnerItems() const;
    PlayerItems* CurrentItems() const;
    engine::Object* Source() const;
    int32_t CoinId() const;
    // One of the first recipe's seed to the current player when that seed is locked.
    void GiveDefaultSeedWhenLocked();
    void CollectStore();

    int32_t activeRecipe_ = -1;
    double totalIncome_ = 0.0;
    double coinsCollected_ = 0.0;
    float _duration = 1.0f;
    int32_t _level = 1;
    bool _isBuyed = false;
    ComponentMapObjectData* _map = nullptr;
    bool mapLooked_ = false;
    Callback<void(ItemData*, int32_t)>::Token seedLevelToken_;
};
