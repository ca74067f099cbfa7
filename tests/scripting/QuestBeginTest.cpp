/*
 * Begins quests through the manager and checks which list each lands in and which events fire. A
 * quest without an order goes into a running list and stays there. One with an order runs an
 * active copy of its template, and here it completes before QuestBegin returns. The fixtures count
 * both events through static callbacks, so each destructor must unsubscribe what its constructor
 * subscribed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "scripting/CBQuestManager.h"
#include "scripting/quests/QuestData.h"
#include "scripting/quests/QuestDatabase.h"
#include "scripting/quests/QuestActionsOrder.h"
#include "scripting/stages/TutorialActionUIOpen.h"
#include "tests/support/Windows.h"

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
        // One counter tells both kinds of beginning apart: a new one adds 1, any other adds 100. A
        // total of 2 therefore means two new beginnings and no other.
        begun = CBQuestManager::OnQuestBegin.Subscribe(
            [this](QuestActionsOrder*, bool isNew) { began += isNew ? 1 : 100; });
    }
    // The event is static and outlives the fixture, while the callback holds this; left
    // subscribed, it would write into a destroyed object.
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
    // A null quest is refused without an event, so the count below comes from the first begin of
    // the story quest alone.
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
    // Beginning again does not take the quest off the completed list, so it is running and
    // complete at once.
    EXPECT_TRUE(manager->IsComplete(story));
}

// A quest with a script: its order is a template whose window step opens a window.
class QuestOrderTest : public QuestBeginTest {
protected:
    QuestOrderTest() {
        window = testsupport::AddWindow<WindowBase>("Window");
        runtime.Step(0.02f);
        runtime.Step(0.02f);
        engine::Object* root = engine::Object::Create("boiler");
        // The template stays inactive, so its steps do not run by themselves and Copies can tell
        // it from a running copy.
        root->SetActive(false);
        order = root->AddComponent<QuestActionsOrder>();
        auto* step = engine::Object::Create("Open", root)->AddComponent<TutorialActionUIOpen>();
        step->Target = TypeSerialized(engine::ClassRegistry::Global().ClassOf<WindowBase>());
        scripted = engine::DataObject::Create<QuestData>("scripted");
        scripted->order = order;
        // Runs in the middle of QuestBegin, while the copy still exists. It notes the window's
        // state at that moment, which shows whether the step ran before the completion.
        completed = CBQuestManager::OnQuestComplete.Subscribe([this](QuestActionsOrder* copy) {
            ASSERT_NE(copy, nullptr);
            EXPECT_NE(copy, order) << "the copy runs, not the template";
            EXPECT_TRUE(copy->Owner().ActiveInHierarchy());
            openAtCompletion.push_back(window->IsOpened());
        });
    }
    ~QuestOrderTest() override { CBQuestManager::OnQuestComplete.Unsubscribe(completed); }

    // Counts active roots named "boiler". The template shares that name but is inactive, so 0
    // means no copy is left.
    static size_t Copies() {
        size_t copies = 0;
        for (engine::Object* root : engine::Runtime::Current().Roots())
            if (root->Name() == "boiler" && root->ActiveSelf()) ++copies;
        return copies;
    }

    WindowBase* window = nullptr;
    QuestActionsOrder* order = nullptr;
    QuestData* scripted = nullptr;
    Callback<void(QuestActionsOrder*)>::Token completed;
    // Whether the window was open as each run completed.
    std::vector<bool> openAtCompletion;
};

TEST_F(QuestOrderTest, AQuestWithAnOrderOpensItsWindowCompletesAndCanBeginAgain) {
    // No frame is stepped after this call, so the window, the completion and the lists all change
    // within it.
    ASSERT_TRUE(manager->QuestBegin(scripted));
    EXPECT_TRUE(window->IsOpened());
    EXPECT_EQ(openAtCompletion, (std::vector<bool>{true})) << "the window step ran before the quest completed";
    EXPECT_EQ(began, 1);
    EXPECT_TRUE(manager->QuestsSpecial.running.empty());
    EXPECT_EQ(manager->QuestsSpecial.completed, (Quests{scripted}));
    EXPECT_EQ(Copies(), 0u) << "the copy is gone";
    EXPECT_FALSE(order->Owner().ActiveSelf()) << "the template stays as it was";

    // Closed so that finding it open again proves the second run's step and not the first's.
    window->CloseNow();
    ASSERT_TRUE(manager->QuestBegin(scripted)) << "the next game begins it again";
    EXPECT_TRUE(window->IsOpened());
    EXPECT_EQ(openAtCompletion, (std::vector<bool>{true, true}));
    EXPECT_EQ(manager->QuestsSpecial.completed, (Quests{scripted})) << "completed once in the list";
}

TEST_F(QuestOrderTest, AWindowStepNamingNoWindowIsAnErrorLineAndTheQuestStillCompletes) {
    // Names a registered class that is no window. The change is made on the template before the
    // quest begins, because the copy is made from it.
    order->Owner().GetComponentInChildren<TutorialActionUIOpen>(true)->Target =
        TypeSerialized(engine::ClassRegistry::Global().ClassOf<CBQuestManager>());
    engine::LogCapture log;
    ASSERT_TRUE(manager->QuestBegin(scripted));
    EXPECT_FALSE(window->IsOpened());
    // The completion event still fires once, with the window closed: a failed step does not hold
    // the quest up.
    EXPECT_EQ(openAtCompletion, (std::vector<bool>{false}));
    EXPECT_TRUE(manager->QuestsSpecial.running.empty());
    EXPECT_TRUE(log.Contains("No window to open for Open: ")) << log.Errors().size();
}

}  // namespace
