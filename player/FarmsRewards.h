#pragma once

#include <vector>

#include "engine/core/Ref.h"

class EntityFarm;

// Sizes rewards by the current player's farms: the roulette's coin prizes by the best income, the collectibles
// by the weakest and strongest farms, the boiler screens by the producing farms and their stored coins. Most
// queries refill one shared list of farms, and some narrow it in place, so TotalIncome counts what the last
// query left there.
class FarmsRewards {
public:
    static inline std::vector<engine::Ref<EntityFarm>> farms;
    // The farms whose stored coins were worth less than a candy at the last SortStar.
    static inline std::vector<engine::Ref<EntityFarm>> noCandiesFarms;
    static inline double tempD = 0.0;

    // All farms of the current player's registry, in registry order.
    static void UpdateFarmsList();
    static double MaxCoinIncome();
    // At least 1 with farms.
    static double MinCoinIncome();
    // The fewest candies among the farms worth at least one.
    static double MinStarIncome();
    // Leaves only the farms with a seed in the list.
    static int ActiveFarmsCount();
    // The farms worth at least one candy, fewest first. Forced, a town where at most one farm is worth candies
    // gets two of its candy-less farms topped up first.
    static std::vector<EntityFarm*> SortStar(bool force);
    static float Percent(float number, float percent) { return percent * number / 100.0f; }
    // The stored coins of the farms the last query left in the list.
    static double TotalIncome();

    // Coins put into each topped-up farm.
    static constexpr double kTopUpCoins = 500.0;
};
