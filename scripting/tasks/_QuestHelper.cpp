/*
 * Trades a quest's requested goods for its rewards and gives callers the quest's records as plain
 * items. The exchange works on copies of both lists: it tests the room for the rewards first, then
 * hands the goods to the payment, and adds the rewards only in the payment's success callback.
 */
#include "scripting/tasks/_QuestHelper.h"

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "player/Payment.h"
#include "player/Player.h"
#include "scripting/tasks/QuestInfo.h"

namespace {

// The pointers lead into `records`: growing or destroying that vector leaves them dangling.
template <class Record>
std::vector<Item*> Pointers(std::vector<Record>& records) {
    std::vector<Item*> items;
    items.reserve(records.size());
    for (Record& record : records)
        items.push_back(&record);
    return items;
}

// Keeps only the Item part of each record.
template <class Record>
std::vector<Item> Copies(const std::vector<Record>& records) {
    return std::vector<Item>(records.begin(), records.end());
}

}  // namespace

std::vector<Item*> _QuestHelper::ToItems(std::vector<QuestTask>& tasks) {
    return Pointers(tasks);
}

std::vector<Item*> _QuestHelper::ToItems(std::vector<QuestReward>& rewards) {
    return Pointers(rewards);
}

void _QuestHelper::TryExchangeItems(const QuestInfo& quest, const Action& onSuccess, Player* player,
                                    engine::Object* target, PlayerItems::ProcessMethod method, const Action& onReject) {
    if (!player) player = Player::Current();
    PlayerItems* items = player ? player->Items.Get() : nullptr;
    if (!items) {
        if (onReject) onReject();
        return;
    }
    const std::vector<Item> tasks = Copies(*quest.Tasks);
    auto rewards = std::make_shared<std::vector<Item>>(Copies(*quest.Rewards));
    // A player who lacks some of the goods is not rejected here but goes on to the payment.
    if (items->CanRemoveItems(&tasks) && !items->CanAddItems(rewards.get(), method)) {
        if (onReject) onReject();
        return;
    }
    // The payment may answer later, from a dialog: by then the player or the target may be gone.
    engine::Ref<PlayerItems> keep(items);
    engine::Ref<engine::Object> source(target);
    Payment::Pay(
        &tasks,
        [keep, rewards, source, onSuccess] {
            // `onSuccess` runs even when the player's items are gone; only the rewards are skipped
            // then.
            if (PlayerItems* owner = keep.Get())
                owner->AddItems(rewards.get(), source.Get(), PlayerItems::ProcessMethod::NoCheck, DisplayType::Normal);
            if (onSuccess) onSuccess();
        },
        [onReject] {
            if (onReject) onReject();
        },
        target);
}
