#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../player/ItemsFixture.h"
#include "engine/core/DataObject.h"
#include "engine/time/Random.h"
#include "foundation/InvariantNumber.h"
#include "scripting/tasks/QuestInfo.h"
#include "scripting/tasks/TaskData.h"
#include "scripting/tasks/TaskDatabase.h"

// A loaded own player over the shipped items (coin 0 at price 1, gem 1 at 100, roulette_chip 4 and plank 7 at 0,
// seed_apple 5 at 10 with the tags seed and fruit, seed_pear 6 at 25 with seed and rare, booster 10 of level 3),
// templates with settings of their own, and chance from a scripted source.
class TaskFixture : public ItemsFixture {
protected:
    static constexpr int32_t kPear = 6;
    static constexpr int32_t kSeedTag = 1, kRareTag = 4;

    TaskFixture() {
        TaskData::ResetWeightCaches();
        own = MakeItemsPlayer({MakeStorage("main", 0, 99999)});
    }
    ~TaskFixture() override { TaskData::ResetWeightCaches(); }

    double Count(int32_t id) { return own->Items->ItemCount(id); }

    static TaskData::TagItem Entry(int32_t item) {
        TaskData::TagItem entry;
        entry.Item = Item::Get(item);
        return entry;
    }
    static TaskData::TagItem Tagged(int32_t mask) {
        TaskData::TagItem entry;
        entry.TagMask = mask;
        return entry;
    }
    static TaskData::WeightedItems Group(std::vector<TaskData::TagItem> items, double weight = 1.0,
                                         int16_t maxCount = 1, float size = 1.0f) {
        TaskData::WeightedItems group;
        group.Items = std::move(items);
        group.Weight = weight;
        group.MaxCount = maxCount;
        group.Size = size;
        return group;
    }

    // A template of its own settings, which start from the defaults.
    TaskData* MakeTemplate(std::vector<TaskData::WeightedItems> requests, int32_t id = 3) {
        auto* task = engine::DataObject::Create<TaskData>("template");
        task->id = id;
        task->RequestList.SourceList = std::move(requests);
        settings = std::make_shared<TaskCategorySettings>();
        task->Settings(settings);
        return task;
    }

    static std::string Names(const TaskData::WeightedList::ParsedList& parsed) {
        std::string text;
        for (const TaskData::WeightedItem& candidate : parsed.List)
            text += (text.empty() ? "" : " ") + candidate.Item->Name();
        return text;
    }
    static std::string Text(const std::vector<QuestTask>& tasks) {
        std::string text;
        for (const QuestTask& task : tasks)
            text += (text.empty() ? "" : " ") + task.Name() + " " + InvariantNumber::Format(task.Count());
        return text;
    }
    static std::string Text(const std::vector<QuestReward>& rewards) {
        std::string text;
        for (const QuestReward& reward : rewards)
            text += (text.empty() ? "" : " ") + reward.Name() + " " + InvariantNumber::Format(reward.Count());
        return text;
    }

    Player* own = nullptr;
    std::shared_ptr<TaskCategorySettings> settings;
    engine::ScriptedRandom random;
    engine::RandomScope randomScope{random};
};
