#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "player/Item.h"
#include "visuals/TimeAttribute.h"

class ItemData;

// A recipe of a production building: the product and its count, the level from which it opens, how long it takes
// in seconds and what starting it costs.
class ItemCraftData {
public:
    ::Item Item{0, 1.0};
    int32_t Level = 1;
    int32_t Time = 0;
    std::vector<::Item> Components;

    ItemCraftData() = default;
    // None, or an item without a definition, gives a product of nothing with count 0; otherwise the product is
    // the item's definition and count, and the level is the definition's.
    explicit ItemCraftData(const ::Item* product);
    // The definition with count 0, at the definition's level.
    explicit ItemCraftData(const ItemData* product);
    // The defaults, then CopyFrom. (The plain copy copies the fields as they are, unknown ids included.)
    explicit ItemCraftData(const ItemCraftData* other) {
        if (other) CopyFrom(*other);
    }
    ItemCraftData(const ItemCraftData&) = default;
    ItemCraftData& operator=(const ItemCraftData&) = default;

    // Copies of the product and of each ingredient, the time and the level.
    void CopyFrom(const ItemCraftData& other);
    // "<product> / Level <level> / <time as a duration>".
    std::string ToString() const;

    static void Describe(engine::ClassBuilder<ItemCraftData>& c) {
        c.Field("Item", &ItemCraftData::Item)
            .Field("Level", &ItemCraftData::Level)
            .Field("Time", &ItemCraftData::Time)
            .Field("Components", &ItemCraftData::Components)
            .Annotate(TimeAttribute{"Time"});
    }
};
