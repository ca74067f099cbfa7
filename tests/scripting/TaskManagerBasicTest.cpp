#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "foundation/Expression.h"
#include "scripting/QuestInfo.h"
#include "scripting/TaskData.h"
#include "scripting/Tasks.h"

namespace {

class TaskManagerBasicTest : public ::testing::Test {
protected:
    TaskManagerBasicTest() {
        generator = engine::DataObject::Create<TaskData>("boxes");
        generator->id = 3;
        generator->Tasks = {ItemDynamic(5, "SIZE * 2")};
        generator->Rewards = {ItemDynamic(0, "FT + 1")};
        generator->Premades = {{{Item(5, 1.0)}, {Item(1, 4.0)}}, {{Item(6, 1.0)}, {}}};
        tasks = engine::Object::Create("Tasks")->AddComponent<Tasks>();
    }
    static std::string Text(const QuestInfo& quest) {
        std::string text;
        for (const auto* list : {&quest.Tasks, &quest.Rewards}) {
            for (const Item& item : *list)
                text += std::to_string(item.id()) + "x" + std::to_string(static_cast<int>(item.Count())) + " ";
            text += "|";
        }
        return text;
    }

    engine::Runtime runtime;
    TaskData* generator = nullptr;
    Tasks* tasks = nullptr;
    const std::vector<Expression::Arg> args{{"SIZE", 3.0}, {"FT", 9.0}};
};

TEST_F(TaskManagerBasicTest, EachPremadeIsHandedOutUntilCompletedThenQuestsAreGenerated) {
    std::vector<std::string> made;
    for (int i = 0; i < 4; ++i) {
        std::shared_ptr<QuestInfo> quest = tasks->AddQuest(generator, args);
        ASSERT_NE(quest, nullptr);
        EXPECT_EQ(quest->Generator.Get(), generator);
        made.push_back(Text(*quest));
        // The first premade is still free until its quest completes.
        if (i > 0) {
            EXPECT_TRUE(tasks->QuestComplete(quest.get(), true));
        }
        EXPECT_EQ(quest->State, i > 0 ? QuestInfo::QuestState::Complete : QuestInfo::QuestState::Active);
    }
    EXPECT_EQ(made, (std::vector<std::string>{"5x1 |1x4 |", "5x1 |1x4 |", "6x1 ||", "5x6 |0x10 |"}));
    EXPECT_EQ(tasks->activeQuests.size(), 1u);
    EXPECT_EQ(tasks->usedPremades.size(), 2u);
}

TEST_F(TaskManagerBasicTest, CompletingRaisesTheEventUnlessSilentAndNoneIsRefused) {
    int raised = 0;
    tasks->OnQuestComplete.Subscribe([&](QuestInfo* quest) {
        ++raised;
        EXPECT_EQ(quest->State, QuestInfo::QuestState::Complete);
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
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TaskData is null! Can't genereate a quest."}));
    EXPECT_TRUE(tasks->activeQuests.empty());
}

}  // namespace
