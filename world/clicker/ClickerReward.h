#pragma once

#include <cstdint>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/UnlockableValue.h"
#include "world/clicker/ClickerRewardTypes.h"

class ItemData;

// One payment a clicker tap may make. The authored count is turned into what it is worth now at every tap.
class ClickerReward {
public:
    ClickerRewardTypes _type = ClickerRewardTypes::coin_income_max;
    // The item paid, by id.
    int32_t _rewardItem = -1;
    float _count = 0.0f;
    // What the reward pays now, worked out at the last reward update.
    double CurrentCount = 0.0;
    UnlockableValue Conditions;

    ClickerRewardTypes type() const { return _type; }
    // None for an id the item table does not hold.
    ItemData* RewardItem() const;
    float Count() const { return _count; }
    bool IsUnlock() { return Conditions.IsUnlockedWithoutInit(); }

    static void Describe(engine::ClassBuilder<ClickerReward>& c) {
        c.Field("_type", &ClickerReward::_type)
            .Field("_rewardItem", &ClickerReward::_rewardItem)
            .Field("_count", &ClickerReward::_count)
            .Field("Conditions", &ClickerReward::Conditions);
    }
};
