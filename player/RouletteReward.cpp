/*
 * Looks up a prize's item and upgrade list anew at each call from the id and name it holds, and
 * writes its type and authored count.
 */
#include "player/RouletteReward.h"

#include <memory>

#include "entities/farms/EntityFarmSettings.h"
#include "player/Item.h"

ItemData* RouletteReward::RewardItem() const {
    return Item::Get(_rewardItem);
}

UpgradeList* RouletteReward::Upgrade() const {
    return EntityFarmSettings::GetUpgradeByName(upgrade);
}

JsonObjectPtr RouletteReward::Serialize() const {
    auto record = std::make_shared<JsonObject>();
    record->Set("t", static_cast<int32_t>(_type));
    record->Set("c", _count);
    return record;
}
