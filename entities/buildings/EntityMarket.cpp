#include "entities/buildings/EntityMarket.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/ClassRegistry.h"
#include "entities/EntitiesController.h"
#include "entities/farms/EntityFarm.h"
#include "entities/farms/EntityFarmSettings.h"
#include "player/Player.h"

REGISTER_CLASS(EntityMarket, EntityBase)

void EntityMarket::Describe(engine::ClassBuilder<EntityMarket>& c) {
    c.Field("CoinsToCandies", &EntityMarket::CoinsToCandies)
        .Field("convertUpgradeName", &EntityMarket::convertUpgradeName);
}

EntityMarket* EntityMarket::Instance() {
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

double EntityMarket::GetCurrencyGained() {
    double coins = 0.0;
    if (EntitiesController* registry = Controller.Get()) {
        for (EntityFarm* farm : registry->GetEntities<EntityFarm>())
            coins += farm->CoinsCollected() + farm->CoinsStored;
    }
    return CoinsWorth(coins);
}

double EntityMarket::CoinsWorth(double coins) {
    const double candies = CoinsToCandies.Evaluate({Expression::Arg("C", coins)});
    return candies * std::pow(2.0, EntityFarmSettings::GetUpgradeLevel(convertUpgradeName));
}

bool EntityMarket::InFarmsList(const EntityFarm* farm) const {
    return farm && std::any_of(farms.begin(), farms.end(), [farm](const auto& f) { return f.Get() == farm; });
}

void EntityMarket::AddFarmsToList(EntityFarm* farm) {
    if (farm && !InFarmsList(farm)) farms.emplace_back(farm);
}

void EntityMarket::RemoveFarmsFromList(const EntityFarm* farm) {
    std::erase_if(farms, [farm](const auto& f) { return f.Get() == farm; });
}
