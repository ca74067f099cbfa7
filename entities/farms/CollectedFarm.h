#pragma once

#include <cstdint>

#include "engine/core/Ref.h"

class EntityFarm;
class ItemData;

// One farm of the market's selection, as it stood when it was picked.
struct CollectedFarm {
    engine::Ref<EntityFarm> Farm;
    // Its stored coins then.
    double CoinsStored = 0.0;
    // What it grew then.
    engine::Ref<ItemData> Production;
    double Stars = 0.0;
    int32_t Lootboxes = 0;

    CollectedFarm(EntityFarm* farm, double coinsStored, ItemData* production, double stars, int32_t lootboxes);

    // Equal when every field is.
    bool operator==(const CollectedFarm&) const = default;
};
