/*
 * Answers questions about the current player's farms from one static list. The income queries
 * refill it, sort it ascending and read one end, while SortStar splits it by candies and may top
 * up poor farms. The comparators dereference their references unchecked, so they rely on the
 * refill just before the sort.
 */
#include "player/FarmsRewards.h"

#include <algorithm>

#include "entities/EntitiesController.h"
#include "entities/buildings/EntityMarket.h"
#include "entities/farms/EntityFarm.h"
#include "player/Player.h"
#include "world/views/EntityFarmView.h"

namespace {

using FarmRef = engine::Ref<EntityFarm>;

bool ByIncome(const FarmRef& a, const FarmRef& b) {
    return a->TotalIncome() < b->TotalIncome();
}

bool ByCandies(const FarmRef& a, const FarmRef& b) {
    return EntityMarket::CandiesCount(a.Get()) < EntityMarket::CandiesCount(b.Get());
}

bool GivesNoCandy(const FarmRef& farm) {
    return EntityMarket::CandiesCount(farm.Get()) < 1.0;
}

}  // namespace

// Clears first, so without a player or registry the list ends empty, not stale.
void FarmsRewards::UpdateFarmsList() {
    farms.clear();
    Player* current = Player::Current();
    EntitiesController* registry = current ? current->Entities.Get() : nullptr;
    if (!registry) return;
    for (EntityFarm* farm : registry->GetEntities<EntityFarm>())
        farms.emplace_back(farm);
}

double FarmsRewards::MaxCoinIncome() {
    UpdateFarmsList();
    if (farms.empty()) return 0.0;
    std::stable_sort(farms.begin(), farms.end(), ByIncome);
    return farms.back()->TotalIncome();
}

double FarmsRewards::MinCoinIncome() {
    UpdateFarmsList();
    if (farms.empty()) return 0.0;
    std::stable_sort(farms.begin(), farms.end(), ByIncome);
    // A weakest income of 0.4 is reported as 1; 0 is returned just for a town without farms.
    return std::max(1.0, farms.front()->TotalIncome());
}

double FarmsRewards::MinStarIncome() {
    UpdateFarmsList();
    const std::vector<EntityFarm*> sorted = SortStar(false);
    return sorted.empty() ? 0.0 : EntityMarket::CandiesCount(sorted.front());
}

int FarmsRewards::ActiveFarmsCount() {
    UpdateFarmsList();
    std::erase_if(farms, [](const FarmRef& farm) { return farm->ActiveRecipe() == nullptr; });
    return static_cast<int>(farms.size());
}

std::vector<EntityFarm*> FarmsRewards::SortStar(bool force) {
    UpdateFarmsList();
    noCandiesFarms.clear();
    std::copy_if(farms.begin(), farms.end(), std::back_inserter(noCandiesFarms), GivesNoCandy);
    const size_t withCandies = farms.size() - noCandiesFarms.size();
    // With three farms of which one is worth candies, 3 - 2 = 1 passes the test and both others
    // get coins; with two worth candies nothing is added.
    if (force && !noCandiesFarms.empty() && withCandies <= 1) {
        // A town with next to nothing to sell still gets something to show at the market; the views re-read
        // their candies through the forced mode, so the coins go in without an event.
        for (size_t i = 0; i < noCandiesFarms.size() && i < 2; ++i)
            noCandiesFarms[i]->CoinsStored += kTopUpCoins;
        EntityFarmView::ForceMode(EntityFarmView::Mode::Market);
    }
    // Candies are counted again here, so a topped-up farm that now reaches one stays in the list,
    // though noCandiesFarms still holds it too.
    std::erase_if(farms, GivesNoCandy);
    std::stable_sort(farms.begin(), farms.end(), ByCandies);
    std::vector<EntityFarm*> sorted;
    sorted.reserve(farms.size());
    for (const FarmRef& farm : farms)
        sorted.push_back(farm.Get());
    return sorted;
}

// Does not refill: after ActiveFarmsCount it sums the farms with a recipe, after MaxCoinIncome all
// of them.
double FarmsRewards::TotalIncome() {
    tempD = 0.0;
    // The list may be older than this frame: a farm that went since is left out.
    for (const FarmRef& farm : farms)
        if (const EntityFarm* alive = farm.Get()) tempD += alive->CoinsStored;
    return tempD;
}
