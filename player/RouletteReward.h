#pragma once

#include <cstdint>
#include <string>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/JsonObject.h"
#include "player/RouletteRewardTypes.h"

class ItemData;
class UpgradeList;

// One prize of the roulette, one sector of the wheel. Its size is authored; what it is worth for the player now
// is worked out by the roulette settings before the wheel is shown.
class RouletteReward {
public:
    RouletteRewardTypes _type = RouletteRewardTypes::coin;
    // The item granted by coin, star and ruby prizes.
    int32_t _rewardItem = -1;
    // The town upgrade list a time prize raises, by name, so the list itself lives with the farm rules only.
    std::string upgrade;
    // A multiplier of the best farm income (coin), a percentage of the goods (star), a plain count (ruby).
    float _count = 0.0f;
    std::string Text;
    std::string Icon;
    // What the prize grants now.
    double CurrentCount = 0.0;

    RouletteRewardTypes type() const { return _type; }
    ItemData* RewardItem() const;
    // The farm rules' list named by `upgrade`; none when the rules have no such list.
    UpgradeList* Upgrade() const;
    float Count() const { return _count; }

    static bool IsIdentical(const RouletteReward* first, const RouletteReward* second) { return first == second; }
    // {"t": type, "c": authored count}.
    JsonObjectPtr Serialize() const;

    static void Describe(engine::ClassBuilder<RouletteReward>& c) {
        c.Field("_type", &RouletteReward::_type)
            .Field("_rewardItem", &RouletteReward::_rewardItem)
            .Field("upgrade", &RouletteReward::upgrade)
            .Field("_count", &RouletteReward::_count)
            .Field("Text", &RouletteReward::Text)
            .Field("Icon", &RouletteReward::Icon);
    }
};
