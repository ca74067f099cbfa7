#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "player/Item.h"

class EntityData;
class ItemData;

// One shop pack of an entity definition: from which player level it applies, how many of the kind the player may
// own meanwhile, what the next one costs and takes, what it gives and which building it needs.
class EntityBuildData {
public:
    // Any negative value means no limit.
    int32_t maxSelfCount = -1;
    // The purchase price.
    ::Item Item{0, 1.0};
    // What finishing a completed construction costs; empty means free.
    std::vector<::Item> FinalizePrice;
    // Build time in seconds.
    int32_t time = 0;
    std::vector<::Item> Rewards;
    int32_t level = 1;
    int32_t PopulationRequired = 0;
    // A building of which the player must own `minParentCount`.
    engine::Ref<EntityData> Parent;
    int32_t minParentCount = 0;

    ItemData* itemType() const { return Item.Data(); }
    void itemType(const ItemData* item) { Item.SetData(item); }
    double price() const { return Item.Count(); }

    // "Shop Pack (Level 5, 2)", or "Infinite" for a pack without a positive limit.
    std::string ToString() const;

    static void Describe(engine::ClassBuilder<EntityBuildData>& c);
};
