#pragma once

#include <cstdint>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "player/Item.h"

// A recipe of a production building: the product and its count, the level from which it opens, how long it takes
// in seconds and what starting it costs.
class ItemCraftData {
public:
    ::Item Item{0, 1.0};
    int32_t Level = 1;
    int32_t Time = 0;
    std::vector<::Item> Components;

    static void Describe(engine::ClassBuilder<ItemCraftData>& c) {
        c.Field("Item", &ItemCraftData::Item)
            .Field("Level", &ItemCraftData::Level)
            .Field("Time", &ItemCraftData::Time)
            .Field("Components", &ItemCraftData::Components);
    }
};
