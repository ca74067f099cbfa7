#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Database.h"
#include "foundation/ExpressionSavedArgs.h"
#include "foundation/ItemData.h"
#include "scripting/tasks/QuestRewardVisibility.h"

class TaskData;

// One currency every task of a category pays (TaskDatabase::CurrencyReward): its formula is evaluated per
// requested item, "C" the count and "P" the item's basic price, and summed over the task.
class TaskCurrencyReward {
public:
    engine::Ref<ItemData> Type;
    ExpressionSavedArgs PriceFormula{"P * C"};
    QuestRewardVisibility Visibility = QuestRewardVisibility::Normal;

    TaskCurrencyReward() = default;
    TaskCurrencyReward(ItemData* currency, std::string formula) : Type(currency), PriceFormula(std::move(formula)) {}

    static void Describe(engine::ClassBuilder<TaskCurrencyReward>& c) {
        c.Field("Type", &TaskCurrencyReward::Type)
            .Field("PriceFormula", &TaskCurrencyReward::PriceFormula)
            .Field("Visibility", &TaskCurrencyReward::Visibility);
    }
};

// The formulas of a task category folder (TaskDatabase::CategorySettings) that turn a template into numbers.
class TaskCategorySettings : public Database<>::Settings {
public:
    std::vector<TaskCurrencyReward> CurrencyRewards;
    // "PF", the value of the requested goods.
    ExpressionSavedArgs TaskPrice{"50 + 25*(R*3+L^1.3)"};
    // The size budget of the request positions.
    ExpressionSavedArgs TaskSize{"3 + 0.5*(L^0.5)"};
    ExpressionSavedArgs TaskPositionsMax{"4"};
    ExpressionSavedArgs TaskItemCount{"PF * S / (SF * P)"};
    // Empty: the item's basic price.
    ExpressionSavedArgs TaskPositionPrice;
    // Empty: the group's plain weight.
    ExpressionSavedArgs TaskWeightFormula;
    ExpressionSavedArgs ItemDropProbability{"0.25 + R*0.25"};
    ExpressionSavedArgs RewardSize{"2 + R * 2"};
    ExpressionSavedArgs RewardPositionsMax{"1"};
    ExpressionSavedArgs RewardItemCount{"1"};
    // A reward-side price of a request position; nothing reads it yet.
    ExpressionSavedArgs RewardPositionPrice;
    ExpressionSavedArgs RewardWeightFormula;

    // A currency reward with the defaults; an authoring aid.
    TaskCurrencyReward NewCurrency() const { return TaskCurrencyReward(); }

    static void Describe(engine::ClassBuilder<TaskCategorySettings>& c);
};

// The task templates, arranged in category folders whose settings they inherit.
class TaskDatabase : public Database<TaskData, TaskCategorySettings> {
public:
    using CategorySettings = TaskCategorySettings;
    using CurrencyReward = TaskCurrencyReward;

    static TaskDatabase* Instance() { return GetInstance<TaskDatabase>(); }
    static TaskDatabase* instance() { return Instance(); }

    // Every template, in database order, whose reward list can give the item.
    std::vector<TaskData*> GetProducers(const ItemData* item) const;
};
