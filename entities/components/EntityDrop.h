#pragma once

#include <cstdint>

#include "entities/components/EntityProduction.h"

// Finished goods waiting over a building to be claimed.
class EntityDrop final : public EntityProduction {
public:
    // An empty drop (id -1).
    EntityDrop() = default;
    EntityDrop(const EntityDrop&) = default;
    EntityDrop& operator=(const EntityDrop&) = default;
    // A copy of a finished job's or another drop's item and count.
    explicit EntityDrop(const EntityProduction& production) : EntityProduction(production) {}
    explicit EntityDrop(const JsonObjectPtr& data) { Deserialize(data); }
    explicit EntityDrop(const ItemCraftData& recipe) : EntityProduction(recipe) {}
    EntityDrop(const EntityDrop& other, int32_t count) : EntityProduction(other) { Count = count; }
    EntityDrop(ItemData* item, int32_t count) {
        AsItem(item);
        Count = count;
    }
};
