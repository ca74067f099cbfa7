/*
 * Registers the task database and its category settings for reflection, names the settings'
 * fields, and finds the templates that can reward an item by scanning their reward lists afresh on
 * each call.
 */
#include "scripting/tasks/TaskDatabase.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"
#include "scripting/tasks/TaskData.h"

REGISTER_CLASS(TaskDatabase, Database<>)
REGISTER_CLASS(TaskDatabase::CategorySettings, Database<>::Settings)

void TaskCategorySettings::Describe(engine::ClassBuilder<TaskCategorySettings>& c) {
    // The names are strings separate from the member pointers, so renaming a member leaves its
    // registered name unchanged.
    c.Field("CurrencyRewards", &TaskCategorySettings::CurrencyRewards)
        .Field("TaskPrice", &TaskCategorySettings::TaskPrice)
        .Field("TaskSize", &TaskCategorySettings::TaskSize)
        .Field("TaskPositionsMax", &TaskCategorySettings::TaskPositionsMax)
        .Field("TaskItemCount", &TaskCategorySettings::TaskItemCount)
        .Field("TaskPositionPrice", &TaskCategorySettings::TaskPositionPrice)
        .Field("TaskWeightFormula", &TaskCategorySettings::TaskWeightFormula)
        .Field("ItemDropProbability", &TaskCategorySettings::ItemDropProbability)
        .Field("RewardSize", &TaskCategorySettings::RewardSize)
        .Field("RewardPositionsMax", &TaskCategorySettings::RewardPositionsMax)
        .Field("RewardItemCount", &TaskCategorySettings::RewardItemCount)
        .Field("RewardPositionPrice", &TaskCategorySettings::RewardPositionPrice)
        .Field("RewardWeightFormula", &TaskCategorySettings::RewardWeightFormula);
}

std::vector<TaskData*> TaskDatabase::GetProducers(const ItemData* item) const {
    std::vector<TaskData*> producers;
    for (TaskData* task : *this) {
        if (!task) continue;
        // GetItems returns a new vector, so one local copy must supply both iterators below. A
        // group counts even if its minLevel is above the player's level.
        const std::vector<ItemData*> items = task->RewardList.GetItems();
        // The search stops at the first match, so a template with the item in two groups is added
        // once.
        if (std::find(items.begin(), items.end(), item) != items.end()) producers.push_back(task);
    }
    return producers;
}
