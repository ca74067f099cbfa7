/*
 * Runs quest objectives against a headless town and checks that work at a building moves them on.
 * The fixture starts the world, stocks the player, finds the town's sawmill and counts completions
 * of the first quest through a static event. One test drives a copy of the quest script itself and
 * adds jobs straight to the sawmill, another goes through the player's quest manager and simulated
 * taps, and the last checks where the hint arrow points. Pointer and input state outlive a single
 * test, so they are reset on both sides of each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "QuestObjectiveFixture.h"
#include "engine/anim/SpawnPool.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameStages.h"
#include "entities/buildings/EntityProducer.h"
#include "entities/components/ComponentMapObjectData.h"
#include "gui/GUIManager.h"
#include "gui/markers/FloatingElement.h"
#include "gui/markers/FloatingGUI.h"
#include "screens/cells/DragItemPrefab.h"
#include "screens/cells/UIProducerWindow.h"
#include "scripting/CBQuestManager.h"
#include "tests/gui/markers/PointerReset.h"
#include "tests/support/DailyReward.h"
#include "tests/support/ProducerTaps.h"
#include "tests/support/TownWorld.h"
#include "world/EntityView.h"
#include "world/GameCamera.h"

namespace {

constexpr int32_t kApple = 5, kPlank = 7;
constexpr int32_t kFirstQuest = 1;

// The starting town of the main scene, headless, with the pointer's input stage, for a player who holds what
// planks take.
class QuestTownTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Leftover pointers and input are cleared before the frame stages are installed and the
        // world starts, so the first frame sees no press from an earlier test. The player and the
        // sawmill can be looked up only after Start has succeeded.
        ResetPointers();
        engine::Input::Reset();
        engine::FrameStages::Install(world.Runtime());
        ASSERT_TRUE(world.Start());
        Player* own = Player::Current();
        own->Items->AddItem(kApple, 20, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
        sawmill = dynamic_cast<EntityProducer*>(testsupport::TownWorld::Town().GetEntity("sawmill"));
        ASSERT_NE(sawmill, nullptr);
        ASSERT_NE(sawmill->jobs, nullptr);
        // Four slots hold every plank job a test adds, since the first test allows the quest to
        // ask for two at most and runs no frames that could finish one.
        sawmill->jobs->SetSlotCount(4);
        completed = QuestActionsOrder::OnQuestComplete.Subscribe([this](QuestActionsOrder* script) {
            // The event is shared by all quest scripts, so completions of other quests are
            // filtered out by their owner.
            if (script && script->OwnerQuest.Get() == FirstQuest()) ++questCompleted;
        });
    }
    void TearDown() override {
        // The handler captures this fixture while the event is static, so it must be removed
        // before the fixture is destroyed; otherwise a later completion would call into a dead
        // object.
        QuestActionsOrder::OnQuestComplete.Unsubscribe(completed);
        engine::Input::Reset();
        ResetPointers();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame();
    }
    static QuestData* FirstQuest() {
        QuestDatabase* quests = QuestDatabase::Instance();
        return quests ? quests->Item(kFirstQuest) : nullptr;
    }
    // The objective of the running copy of the first quest.
    static QuestLogicDoJob* Objective(QuestActionsOrder* script) {
        // Gives null when the script has no first act or that act has no logic. The cast below
        // also gives null when the first logic is of another kind, so callers assert on the
        // result.
        if (!script || script->Acts.empty() || !script->Acts[0] || script->Acts[0]->logic.empty()) return nullptr;
        return dynamic_cast<QuestLogicDoJob*>(script->Acts[0]->logic[0].Get());
    }
    UIProducerWindow* TapSawmill() { return testsupport::TapProducer(world, *sawmill); }
    void PressPlank(UIProducerWindow& window) {
        // The plank has to be the first entry of the recipe list, which the id check confirms. A
        // failed assertion leaves only this helper, and the calling test carries on with its next
        // line.
        DragItemPrefab* plank = window.RecipeList ? window.RecipeList->GetItem<DragItemPrefab>(0, false) : nullptr;
        ASSERT_NE(plank, nullptr);
        ASSERT_EQ(plank->EntryID(), kPlank);
        const engine::Vector2 at = testsupport::ScreenOf(plank->Owner());
        engine::Input::PressAt(at);
        // Press and release are separated by frames so that the pointer is seen down before it
        // goes up; the two frames after the release let its effect arrive before the caller reads
        // the progress.
        Frames(2);
        engine::Input::ReleaseAt(at);
        Frames(2);
    }

    // Declared ahead of the other members, so it is built first and destroyed last.
    testsupport::TownWorld world{11};
    // The town's daily window would open two seconds in, over the sawmill's.
    testsupport::DailyTakenOnOpen dailyTaken;
    EntityProducer* sawmill = nullptr;
    Callback<void(QuestActionsOrder*)>::Token completed;
    int questCompleted = 0;
};

TEST_F(QuestTownTest, TheFirstSampleQuestCompletesFromJobsAtTheSawmill) {
    QuestData* quest = FirstQuest();
    ASSERT_TRUE(quest && quest->Order());
    // The copy is started here without the quest manager, so it can still be inspected after it
    // completes.
    QuestActionsOrder* script = quest->Order()->Instantiate();
    ASSERT_NE(script, nullptr);
    script->Owner().SetActive(true);
    script->Begin();
    QuestLogicDoJob* objective = Objective(script);
    ASSERT_NE(objective, nullptr);
    ASSERT_TRUE(objective->obj);
    const int32_t count = objective->obj->Count;
    EXPECT_GE(count, 1);
    EXPECT_LE(count, 2);
    EXPECT_EQ(objective->obj->EntityType.Get(), sawmill->GetEntityData());

    for (int32_t i = 0; i < count; ++i) {
        // Completion must not come early: with a count of 2 the counter is read as 0 before the
        // first and the second job, and as 1 after the loop. No frame runs in between, so adding a
        // job is by itself enough to advance the objective.
        EXPECT_EQ(questCompleted, 0) << i;
        ASSERT_TRUE(sawmill->jobs->AddJob(::Item::Get(kPlank)));
    }
    EXPECT_EQ(objective->obj->Progress, count);
    EXPECT_TRUE(objective->IsComplete());
    EXPECT_EQ(questCompleted, 1);
    EXPECT_EQ(script->Active(), nullptr);
    EXPECT_FALSE(script->Acts[0]->IsPlaying());
}

TEST_F(QuestTownTest, TheFirstStoryQuestIsFinishedByHandAtTheSawmill) {
    QuestData* quest = FirstQuest();
    ASSERT_NE(quest, nullptr);
    CBQuestManager* quests = Player::Current()->Quests.Get();
    ASSERT_NE(quests, nullptr);
    ASSERT_TRUE(quests->QuestBegin(quest));
    ASSERT_TRUE(quests->IsPlaying(quest));
    // The manager makes its own running copy, and the quest just begun is the last in its list.
    QuestLogicDoJob* objective = Objective(quests->activeQuests.back().Get());
    ASSERT_NE(objective, nullptr);
    // The record outlives the copy, which the manager destroys once it stops.
    const std::shared_ptr<QuestLogicDoJob_Objective> record = objective->obj;
    ASSERT_TRUE(record);
    const int32_t count = record->Count;

    // Stops as soon as the quest completes, so the sawmill isn't tapped again for a finished
    // objective. Round 0 must leave the progress at 1, round 1 at 2.
    for (int32_t round = 0; round < count && questCompleted == 0; ++round) {
        UIProducerWindow* window = TapSawmill();
        ASSERT_NE(window, nullptr) << round;
        PressPlank(*window);
        EXPECT_EQ(record->Progress, round + 1);
        // A window left open would still be there at the next round's tap, so it is closed and
        // given a few frames.
        if (window->IsOpened()) window->Close(true);
        Frames(5);
    }
    EXPECT_EQ(questCompleted, 1);
    EXPECT_FALSE(quests->IsPlaying(quest));
    EXPECT_TRUE(quests->IsComplete(quest));
}

// Two more sawmills: one under the screen's centre, one far off.
TEST_F(QuestTownTest, TheArrowGoesToTheNearestOwnSawmillRaisedByItsHeightAndOnlyOnce) {
    GameCamera* camera = GameCamera::Instance();
    ASSERT_NE(camera, nullptr);
    EntityBase* near = EntityBase::Create(sawmill->GetEntityData(), GameCamera::PointCamera());
    EntityBase::Create(sawmill->GetEntityData(), GameCamera::PointCamera() + engine::Vector3(40.0f, 0.0f, 40.0f));
    // The arrow's target is compared with the building's view transform, which has to exist before
    // the step is shown.
    world.ShowAll(testsupport::TownWorld::kDelta);
    ASSERT_NE(near->ViewObjectTransform(), nullptr);

    QuestData* quest = FirstQuest();
    ASSERT_NE(quest, nullptr);
    questkit::Script script = questkit::Make<QuestLogicUseRecipe>(quest, [](QuestLogicUseRecipe& o) {
        o.Item = ::Item::Get(kPlank);
        o.Count = 5;
    });
    questkit::Play(script);
    script.step->Show();
    FloatingElement* arrow = FloatingGUI::Get(script.step);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->Target(), near->ViewObjectTransform());
    EXPECT_FLOAT_EQ(arrow->Offset().y, 2.5f) << "the sawmill's tent height";
    EXPECT_FLOAT_EQ(arrow->Offset().x, 0.0f);

    engine::SpawnPool* pool = engine::SpawnPool::Find("gui");
    ASSERT_NE(pool, nullptr);
    // Counted after the first Show, so an unchanged number means that the second Show took no
    // further arrow from the pool and gave none back.
    const int idle = pool->IdleCount("FloatingArrow");
    script.step->Show();
    EXPECT_EQ(FloatingGUI::Get(script.step), arrow);
    EXPECT_EQ(pool->IdleCount("FloatingArrow"), idle);
}

}  // namespace
