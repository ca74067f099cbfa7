#pragma once

#include <cstdint>
#include <vector>

#include "foundation/EntityData.h"
#include "player/Item.h"

// Shortcuts that answer questions about a definition for the own player.
class EntityHelper {
public:
    // The build time of the definition's pack for the player; 0 without a pack.
    static int32_t BuildTime(const EntityData* definition);
    // None without a pack.
    static const std::vector<::Item>* BuildReward(const EntityData* definition);
    // For none, a zero amount of the basic currency.
    static ::Item Price(const EntityData* definition);
    static ::Item SellPrice(const EntityData* definition);
    // The entities of the definition in the own registry.
    static int32_t Count(const EntityData* definition);
    static EntityData::CanBuyInfo Buyable(const EntityData* definition);
    // maxSelfCount of the last pack for the player; 0 without one.
    static int32_t MaxCount(const EntityData* definition);
    static int32_t MinLevel(const EntityData* definition);
};
