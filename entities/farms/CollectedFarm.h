#pragma once

#include <cstdint>

#include "engine/core/Ref.h"

class EntityFarm;
class ItemData;

// One farm the market's harvest emptied, as the market notes it.
struct CollectedFarm {
    engine::Ref<EntityFarm> Farm;
    // The coins taken from it.
    double CoinsStored = 0.0;
    // Its seed.
    engine::Ref<ItemData> Production;
    double Stars = 0.0;
    int32_t Lootboxes = 0;

    CollectedFarm(EntityFarm* farm, double coinsStored, ItemData* production, double stars, int32_t lootboxes);
};
