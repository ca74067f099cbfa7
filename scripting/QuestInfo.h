#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "player/Item.h"

class TaskData;

// A task quest: the goods it asks for and the goods it gives. A lootbox's contents are one such quest, its tasks
// followed by its rewards.
class QuestInfo {
public:
    enum class QuestState : int32_t { Active = 0, Complete = 1 };

    std::vector<Item> Tasks;
    std::vector<Item> Rewards;
    // The generator the quest came from.
    engine::Ref<TaskData> Generator;
    // The place of the generator's premade quest it was taken from; -1 for a generated one.
    int32_t Premade = -1;
    QuestState State = QuestState::Active;

    bool IsPremade() const { return Premade >= 0; }
};
