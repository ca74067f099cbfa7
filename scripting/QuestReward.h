#pragma once

#include <cstdint>

#include "player/Item.h"

// How a quest's reward shows in a reward list.
enum class QuestRewardVisibility : int32_t { None = 0, Normal = 1, Hidden = 2, Mystery = 3 };

// One reward of a quest: an item with how it shows. The quests that hand them out come later; for now the reward
// lists of the windows show them.
class QuestReward : public Item {
public:
    QuestReward() = default;
    QuestReward(int32_t id, double count_, QuestRewardVisibility visibility = QuestRewardVisibility::Normal)
        : Item(id, count_), Visibility(visibility) {}

    QuestRewardVisibility Visibility = QuestRewardVisibility::Normal;
};
