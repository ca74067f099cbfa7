#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "entities/EntityBase.h"
#include "entities/farms/CollectedFarm.h"
#include "foundation/Callback.h"
#include "foundation/Expression.h"
#include "foundation/UnlockableValue.h"
#include "world/views/EntityFarmView.h"

class EntityFarm;

namespace engine {
class SpawnPool;
}

// The market, where grown farms are traded for candies and lootboxes. In the farm views' market mode the player
// picks farms (each tap adds or removes one), sees the running total and confirms: every picked farm loses its
// seed and its non-permanent upgrades, a delivery helicopter flies over it, and the candies and lootboxes become
// a pending reward, handed out at once or, when the market's harvest quest begins, later. Only the pending reward
// is saved. There is one market per town, reachable class-wide.
class EntityMarket : public EntityBase {
public:
    // ---- authored ----
    // Candies for coins, with "C" the coins.
    Expression CoinsToCandies{"C"};
    // The global farm upgrade list whose every level doubles the candies.
    std::string convertUpgradeName;
    // Lootboxes come with a harvest only once this gate is open.
    UnlockableValue lootboxUnlockCondition;
    // The item id of the lootbox handed out.
    int32_t lootboxType = -1;
    // Lootboxes for a harvest: "G" the harvest's candies, "S" the candies owned, "F" the farms growing.
    Expression lootboxCount{"round(G/(S + 500))"};
    // Growing farms needed before the market shows on the map, and before its timer starts.
    int32_t farmsRequiredShow = 1;
    int32_t farmsRequiredTimer = 1;
    // Gems for the watch-video button of the market's window.
    int32_t GemResetPrice = 20;
    // The quest a harvest begins; -1 for none.
    int32_t HarvestQuest = -1;

    // ---- the selection and the pending reward ----
    // The candies and lootboxes of the farm added last; the candies go back to 0 after a removal or a reset.
    double tempCurrencyGainedStored = 0.0;
    int32_t tempLootboxGainedStored = 0;
    // The whole selection's candies and lootboxes.
    double currencyGainedStored = 0.0;
    int32_t lootboxGainedStored = 0;
    // The pending reward: saved, and handed out by GetReward.
    double success_currencyGainedStored = 0.0;
    int32_t success_lootboxGainedStored = 0;
    // The selection, in tap order.
    std::vector<CollectedFarm> farms;

    // ---- shared by every market ----
    static inline Callback<void(EntityMarket*)> OnTimerStart;
    static inline Callback<void()> OnHarvestModeStarted;
    static inline Callback<void()> OnShowReward;
    static inline Callback<void()> OnGetReward;
    static inline Callback<void()> OnAddFarm;
    static inline Callback<void()> OnCancel;
    static inline Callback<void()> OnReset;

    // The helicopters' pool and template, and how long one flies before it goes back.
    static constexpr const char* HeliPoolName = "DeliveryHeli";
    static constexpr const char* HeliTemplateName = "DeliveryHeli";
    // Where the template is read from when the pool does not know it yet.
    static constexpr const char* HeliTemplatePath = "templates/entities/DeliveryHeli.json";
    static constexpr float HeliSeconds = 10.0f;
    // The dynamic target the reward flies from; the market's view without one.
    static constexpr const char* RewardSourceName = "trunk";

    static void Describe(engine::ClassBuilder<EntityMarket>& c);

    // ---- queries ----
    // The current player's market, found once and kept while it lives; none without one.
    static EntityMarket* Instance();
    // The candies the farm's stored coins are worth; 0 without a market.
    static double CandiesCount(const EntityFarm* farm);
    // The lootboxes a harvest of the farm gives; 0 while the gate is closed.
    int32_t Lootbox(const EntityFarm* farm);
    // The candies and lootboxes every farm of the market's registry is worth now, collected and stored coins.
    double GetCurrencyGained();
    int32_t GetLootboxesGained();
    // Whether the current market's selection holds the farm.
    static bool InFarmsList(const EntityFarm* farm);
    bool HaveReward() const { return success_currencyGainedStored != 0.0 || success_lootboxGainedStored != 0; }
    // The selection's candies, and what they were before the farm added last.
    double StarsCount() const { return currencyGainedStored; }
    double PrevStarsCount() const { return currencyGainedStored - tempCurrencyGainedStored; }
    bool IsActive() const { return true; }
    bool CanCollectSeeds() const { return true; }
    const std::vector<CollectedFarm>& Farms() const { return farms; }

    // ---- selecting and harvesting ----
    // Does not look whether the farm is selected already: the farm view asks InFarmsList first.
    void AddFarmsToList(EntityFarm* farm);
    // The farm's first record; a farm that has none changes nothing.
    void RemoveFarmsFromList(EntityFarm* farm);
    void StartHarvest();
    // Hands out the pending reward, whatever it is, and resets the market's look.
    void GetReward();
    void Cancel();
    void PlayEffectHeli(const CollectedFarm& record);
    void HeliReset();
    // Shows the market once enough farms grow, and starts its timer; the farm is not looked at.
    void CheckTimer(EntityFarm* farm = nullptr);

    // ---- the entity ----
    void Init() override;
    void Destroy(bool isClearing, bool removeView) override;
    bool Write(MiniJson::Writer& out) override;
    void Deserialize(const JsonObjectPtr& data) override;
    engine::Object* ViewObjectInstantiate(EntityData* definition) override;
    void OnViewEnable() override;

private:
    // Candies for the coins, doubled by every level of the conversion upgrade.
    double CoinsWorth(double coins);
    // The lootboxes for that many candies of a harvest; 0 while the gate is closed.
    int32_t LootboxesFor(double candies);
    // Leaving the market mode with farms selected drops the selection.
    void OnModeChanged(EntityFarmView::Mode mode);
    // Adds one part of the reward; a refused add is reported with the market, the item and the amount.
    void Pay(int32_t id, double amount, engine::Object* source);
    engine::Object* RewardSource() const;
    static engine::SpawnPool* HeliPool();
    void CheckContent() const;

    static inline engine::Ref<EntityMarket> instance;
    Callback<void(EntityFarm*)>::Token recipeToken_;
    Callback<void(EntityFarmView::Mode)>::Token modeToken_;
};
