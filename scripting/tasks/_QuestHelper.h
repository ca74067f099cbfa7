#pragma once

#include <functional>
#include <vector>

#include "player/Item.h"
#include "player/PlayerItems.h"
#include "scripting/tasks/QuestReward.h"
#include "scripting/tasks/QuestTask.h"

namespace engine {
class Object;
}
class Player;
class QuestInfo;

// Turns a task quest's records into items and trades its requested goods for its rewards.
class _QuestHelper {
public:
    _QuestHelper() = delete;
    using Action = std::function<void()>;

    // The records themselves, in order.
    static std::vector<Item*> ToItems(std::vector<QuestTask>& tasks);
    static std::vector<Item*> ToItems(std::vector<QuestReward>& rewards);

    // Takes the task items through the payment and adds the rewards. When the player holds every task item
    // but the rewards would not fit, `onReject` runs and nothing changes; a refused payment rejects as well.
    static void TryExchangeItems(const QuestInfo& quest, const Action& onSuccess, Player* player,
                                 engine::Object* target, PlayerItems::ProcessMethod method, const Action& onReject);
};
