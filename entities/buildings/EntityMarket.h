#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "entities/EntityBase.h"
#include "foundation/Callback.h"
#include "foundation/Expression.h"

class EntityFarm;

// The market, where grown farms are traded for candies. Until the harvest arrives it only values a farm's
// stored coins in candies and announces its reset, which the harvest will raise.
class EntityMarket : public EntityBase {
public:
    // Candies for coins, with "C" the coins.
    Expression CoinsToCandies{"C"};
    // The global farm upgrade whose every level doubles the candies.
    std::string convertUpgradeName;

    // Raised when the market resets after its harvest.
    static inline Callback<void()> OnReset;
    // Raised when the town enters the market's harvest mode.
    static inline Callback<void()> OnHarvestModeStarted;

    // Whether a harvest reward waits to be taken; the harvest sets it.
    bool HaveReward = false;

    // The current player's market, found once and kept while it lives; none without one.
    static EntityMarket* Instance();
    // The candies the farm's stored coins are worth; 0 without a market.
    static double CandiesCount(const EntityFarm* farm);
    // The candies that every farm of the market's registry is worth now, its collected and its stored coins.
    double GetCurrencyGained();

    // The farms selected for the next harvest, in the order they were picked.
    bool InFarmsList(const EntityFarm* farm) const;
    // A farm already selected is not added twice.
    void AddFarmsToList(EntityFarm* farm);
    void RemoveFarmsFromList(const EntityFarm* farm);
    const std::vector<engine::Ref<EntityFarm>>& Farms() const { return farms; }

    static void Describe(engine::ClassBuilder<EntityMarket>& c);

private:
    // Candies for the coins, doubled by every level of the conversion upgrade.
    double CoinsWorth(double coins);

    static inline engine::Ref<EntityMarket> instance;
    std::vector<engine::Ref<EntityFarm>> farms;
};
