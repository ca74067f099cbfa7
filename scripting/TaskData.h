#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/DatabaseEntry.h"
#include "foundation/Expression.h"
#include "player/Item.h"
#include "player/ItemDynamic.h"
#include "scripting/TaskDatabase.h"

class QuestInfo;

// A task generator. Until the weighted task lists arrive it makes every quest from one fixed list of tasks and
// one of rewards, whose counts are formulas over the caller's arguments, and it may hold quests authored in
// full that are handed out once each before any is generated.
class TaskData : public DatabaseEntry<TaskDatabase, TaskCategorySettings> {
public:
    // A quest authored in full.
    struct Premade {
        std::vector<Item> Tasks;
        std::vector<Item> Rewards;

        static void Describe(engine::ClassBuilder<Premade>& c) {
            c.Field("Tasks", &Premade::Tasks).Field("Rewards", &Premade::Rewards);
        }
    };

    std::vector<ItemDynamic> Tasks;
    std::vector<ItemDynamic> Rewards;
    std::vector<Premade> Premades;

    // A new quest from the lists, each count evaluated with the arguments.
    std::shared_ptr<QuestInfo> Generate(std::span<const Expression::Arg> args);
    // A new quest holding the premade at that place; none outside the list.
    std::shared_ptr<QuestInfo> MakePremade(int32_t index);

    static void Describe(engine::ClassBuilder<TaskData>& c) {
        c.Field("Tasks", &TaskData::Tasks).Field("Rewards", &TaskData::Rewards).Field("Premades", &TaskData::Premades);
    }
};
