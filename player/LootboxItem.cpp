/*
 * Evaluates a box's price and contents from the player's purchase count and the farm economy.
 * ExpressionArgs feeds both formulas, so a purchase counted between two calls can change their
 * results. Contents come from a quest that the task generator makes, flattened into one list of
 * items.
 */
#include "player/LootboxItem.h"

#include <memory>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "entities/farms/EntityFarmSettings.h"
#include "player/Player.h"
#include "scripting/Tasks.h"
#include "scripting/tasks/QuestInfo.h"

Item LootboxItem::ItemSource() {
    // Built anew for each call, since the purchase count and the farm totals move between calls.
    const auto args = ExpressionArgs();
    return _sourceItem.AsItem(args);
}

std::array<Expression::Arg, LootboxItem::ArgsCount> LootboxItem::ExpressionArgs() const {
    const auto universal = UniversalExpressionArgs();
    return {{{"FP", static_cast<double>(purchasedCount)},
             universal[0],
             universal[1],
             universal[2],
             {"SIZE", static_cast<double>(_receivedItemsCount)}}};
}

std::array<Expression::Arg, LootboxItem::UniversalArgsCount> LootboxItem::UniversalExpressionArgs() {
    return {{{"FD", static_cast<double>(EntityFarmSettings::GlobalDropMultiplier)},
             {"FS", EntityFarmSettings::GlobalSeedMultiplier()},
             {"FT", EntityFarmSettings::TotalIncomeForCalculations()}}};
}

std::vector<Item> LootboxItem::GetItemsReceived(bool includePremades) {
    const auto args = ExpressionArgs();
    std::shared_ptr<QuestInfo> quest;
    if (includePremades) {
        Player* player = Player::Current();
        Tasks* tasks = player ? player->Tasks.Get() : nullptr;
        if (!tasks) {
            engine::Log::Error("The lootbox " + Item(ItemTarget(), 0.0).Name() + " has no task quests to fill it");
            return {};
        }
        quest = tasks->AddQuest(_generator.Get(), args);
        // Completed at once, as the quest serves only as a source of items here; they are read
        // from it below.
        if (quest) tasks->QuestComplete(quest.get(), true);
    } else if (TaskData* generator = _generator.Get()) {
        const Expression::ArgList custom(args.begin(), args.end());
        quest = generator->Generate(&custom);
    } else {
        engine::Log::Error("TaskData is null! Can't genereate a quest.");
    }
    if (!quest) return {};
    // Task items come first and rewards after them: 3 tasks and 1 reward give 4 items, the reward
    // last.
    std::vector<Item> items(quest->Tasks->begin(), quest->Tasks->end());
    items.insert(items.end(), quest->Rewards->begin(), quest->Rewards->end());
    return items;
}
