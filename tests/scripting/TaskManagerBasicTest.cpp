/*
 * Checks how Tasks hands out and completes quests for one generator. AddQuest goes through the
 * generator's premade quests first and has a quest generated from the given args once those are
 * used up. QuestComplete marks the quest complete, takes it out of activeQuests, uses up its
 * premade and raises an event unless told to be silent. The fixture supplies a generator with two
 * premades and formulas that read the args.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "foundation/ContentLoader.h"
#include "foundation/Expression.h"
#include "scripting/Tasks.h"
#include "scripting/tasks/QuestInfo.h"
#include "scripting/tasks/TaskData.h"

namespace {

class TaskManagerBasicTest : public ::testing::Test {
protected:
    TaskManagerBasicTest() {
        ContentLoader::Game();
        generator = engine::DataObject::Create<TaskData>("boxes");
        generator->id = 3;
        // One position of apples, "SIZE" twice over, and "FT" + 1 coins; no player, so no level check.
        TaskData::WeightedItems apples;
        apples.Items.resize(1);
        apples.Items[0].Item = Item::Get(5);
        generator->RequestList.CheckItemLevels = false;
        generator->RequestList.SourceList = {apples};
        auto settings = std::make_shared<TaskCategorySettings>();
        settings->TaskPositionsMax.Formula("1");
        settings->TaskItemCount.Formula("SIZE * 2");
        settings->CurrencyRewards = {TaskCurrencyReward(Item::Get(0), "FT + 1")};
        generator->Settings(settings);
        generator->PremadeQuests.resize(2);
        generator->PremadeQuests[0].ID = 0;
        generator->PremadeQuests[0].Tasks->emplace_back(5, 1.0);
        generator->PremadeQuests[0].Rewards->emplace_back(1, 4.0, QuestRewardVisibility::Normal);
        generator->PremadeQuests[1].ID = 1;
        generator->PremadeQuests[1].Tasks->emplace_back(6, 1.0);
        tasks = engine::Object::Create("Tasks")->AddComponent<Tasks>();
    }
    // Writes tasks, then rewards, as id x count, with a bar closing each list. Counts are cut to
    // whole numbers, so 2.5 would read as 2.
    static std::string Text(const QuestInfo& quest) {
        std::string text;
        for (const Item& item : *quest.Tasks)
            text += std::to_string(item.id()) + "x" + std::to_string(static_cast<int>(item.Count())) + " ";
        text += "|";
        for (const Item& item : *quest.Rewards)
            text += std::to_string(item.id()) + "x" + std::to_string(static_cast<int>(item.Count())) + " ";
        text += "|";
        return text;
    }

    // The runtime and the content scope must exist before the constructor body, which loads the
    // game content and creates objects. Teardown runs in reverse, so the scope goes before the
    // loader it was built on.
    engine::Runtime runtime;
    engine::ResourceLoader content{TOWN_CONTENT_DIR};
    engine::ResourceScope contentScope{content};
    TaskData* generator = nullptr;
    Tasks* tasks = nullptr;
    const std::vector<Expression::Arg> args{{"SIZE", 3.0}, {"FT", 9.0}};
};

// The first quest is left open, so premade 0 comes out twice; completing the second and third
// quests uses up both premades. The fourth is generated: 3 * 2 = 6 apples for 9 + 1 = 10 coins.
// The one quest still active at the end is the first.
TEST_F(TaskManagerBasicTest, EachPremadeIsHandedOutUntilCompletedThenQuestsAreGenerated) {
    std::vector<std::string> made;
    for (int i = 0; i < 4; ++i) {
        std::shared_ptr<QuestInfo> quest = tasks->AddQuest(generator, args);
        ASSERT_NE(quest, nullptr);
        EXPECT_EQ(quest->OwnerID, 3);
        made.push_back(Text(*quest));
        // The first premade is still free until its quest completes.
        if (i > 0) {
            EXPECT_TRUE(tasks->QuestComplete(quest.get(), true));
        }
        EXPECT_EQ(quest->State, i > 0 ? QuestState::Complete : QuestState::Active);
    }
    EXPECT_EQ(made, (std::vector<std::string>{"5x1 |1x4 |", "5x1 |1x4 |", "6x1 ||", "5x6 |0x10 |"}));
    EXPECT_EQ(tasks->activeQuests.size(), 1u);
    EXPECT_EQ(tasks->usedPremades.size(), 2u);
}

// Subscribers hear of a quest after its state has become Complete, so they can rely on it. A null
// quest is answered with false.
TEST_F(TaskManagerBasicTest, CompletingRaisesTheEventUnlessSilentAndNoneIsRefused) {
    int raised = 0;
    tasks->OnQuestComplete.Subscribe([&](QuestInfo* quest) {
        ++raised;
        EXPECT_EQ(quest->State, QuestState::Complete);
    });
    tasks->QuestComplete(tasks->AddQuest(generator, args).get(), true);
    EXPECT_EQ(raised, 0);
    tasks->QuestComplete(tasks->AddQuest(generator, args).get(), false);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(tasks->QuestComplete(nullptr, false));
    EXPECT_TRUE(tasks->activeQuests.empty());
}

TEST_F(TaskManagerBasicTest, WithoutAGeneratorNoQuestIsMade) {
    engine::LogCapture log;
    EXPECT_EQ(tasks->AddQuest(nullptr, args), nullptr);
    // The message is compared as a whole, so any change to its wording has to be made here too.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TaskData is null! Can't genereate a quest."}));
    EXPECT_TRUE(tasks->activeQuests.empty());
}

}  // namespace
