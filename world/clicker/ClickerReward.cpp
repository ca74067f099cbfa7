/*
 * Resolves the stored id on each call, so no item pointer is kept.
 */
#include "world/clicker/ClickerReward.h"

#include "player/Item.h"

ItemData* ClickerReward::RewardItem() const {
    return Item::Get(_rewardItem);
}
