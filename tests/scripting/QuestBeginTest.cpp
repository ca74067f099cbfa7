#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "scripting/CBQuestManager.h"
#include "scripting/QuestData.h"
#include "scripting/QuestDatabase.h"

namespace {

using Quests = std::vector<engine::Ref<QuestData>>;

// A quest manager whose story list holds the "story" quest; "loose" belongs to no list.
class QuestBeginTest : public ::testing::Test {
protected:
    QuestBeginTest() {
        auto* database = engine::DataObject::Create<QuestDatabase>("quests");
        story = engine::DataObject::Create<QuestData>("story");
        loose = engine::DataObject::Create<QuestData>("loose");
        story->Owner(database);
        loose->Owner(database);
        manager = engine::Object::Create("Quests")->AddComponent<CBQuestManager>();
        manager->QuestsStory.quests = {story};
        begun = CBQuestManager::OnQuestBegin.Subscribe(
            [this](QuestActionsOrder*, bool isNew) { began += isNew ? 1 : 100; });
    }
    ~QuestBeginTest() override { CBQuestManager::OnQuestBegin.Unsubscribe(begun); }

    engine::Runtime runtime;
    QuestData* story = nullptr;
    QuestData* loose = nullptr;
    CBQuestManager* manager = nullptr;
    Callback<void(QuestActionsOrder*, bool)>::Token begun;
    int began = 0;
};

TEST_F(QuestBeginTest, AQuestBeginsInTheListThatHoldsItElseInTheSpecialList) {
    EXPECT_TRUE(manager->QuestBegin(story));
    EXPECT_TRUE(manager->QuestBegin(loose));
    EXPECT_EQ(manager->QuestsStory.running, (Quests{story}));
    EXPECT_EQ(manager->QuestsSpecial.running, (Quests{loose}));
    EXPECT_EQ(began, 2);
    EXPECT_TRUE(manager->IsPlayingOrComplete(story));
}

TEST_F(QuestBeginTest, ARunningQuestOrNoneDoesNotBegin) {
    EXPECT_FALSE(manager->QuestBegin(nullptr));
    ASSERT_TRUE(manager->QuestBegin(story));
    EXPECT_FALSE(manager->QuestBegin(story));
    EXPECT_EQ(manager->QuestsStory.running, (Quests{story}));
    EXPECT_TRUE(manager->QuestsSpecial.running.empty());
    EXPECT_EQ(began, 1);
}

TEST_F(QuestBeginTest, ACompleteQuestIsPlayedAgain) {
    manager->QuestsStory.completed = {story};
    EXPECT_TRUE(manager->QuestBegin(story));
    EXPECT_EQ(manager->QuestsStory.running, (Quests{story}));
    EXPECT_TRUE(manager->IsComplete(story));
}

}  // namespace
