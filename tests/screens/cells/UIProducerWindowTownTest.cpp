/*
 * Plays the sawmill's recipe window in a running town, with presses, moves and releases put into
 * the input system and frames run in between, so the whole way from pointer to job queue is
 * covered. Each test opens the window by tapping the sawmill, takes a recipe cell from its list
 * and then presses or drags it. The result is read from the sawmill's jobs and not from the
 * window. The order of input and frames matters, since a press or a move takes effect in the
 * frames that follow it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/FrameStages.h"
#include "engine/ui/RectTransformUtility.h"
#include "entities/buildings/EntityProducer.h"
#include "entities/components/ComponentJobQueueData.h"
#include "entities/components/ComponentMapObjectData.h"
#include "gui/GUIManager.h"
#include "screens/cells/DragItemPrefab.h"
#include "screens/cells/UIProducerWindow.h"
#include "tests/support/DailyReward.h"
#include "tests/support/ProducerTaps.h"
#include "tests/support/TownWorld.h"
#include "world/EntityView.h"
#include "world/GameCamera.h"

namespace {

constexpr int32_t kApple = 5, kPlank = 7, kCrate = 11;

// The starting town of the main scene, played with the pointer: the sawmill's window opens at a tap on the
// sawmill, for a player at the plank's level who holds what a plank takes.
class UIProducerWindowTownTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes the framework skip the test's body, so the tests can use the
    // sawmill and its jobs without checking them again.
    void SetUp() override {
        engine::Input::Reset();
        // The town plays headless; the pointer needs the input stage of a frame.
        engine::FrameStages::Install(world.Runtime());
        ASSERT_TRUE(world.Start());
        Player* own = Player::Current();
        // Level 2 opens the plank but not the crate, which asks for level 4.
        own->level(2);
        own->Items->AddItem(kApple, 3, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
        sawmill = dynamic_cast<EntityProducer*>(testsupport::TownWorld::Town().GetEntity("sawmill"));
        ASSERT_NE(sawmill, nullptr);
        ASSERT_NE(sawmill->jobs, nullptr);
    }
    // Input is shared by all tests of the process, so a press left over here would reach the next
    // one.
    void TearDown() override { engine::Input::Reset(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame();
    }
    // A tap on the sawmill as the map hands it on, then the window's show.
    UIProducerWindow* TapSawmill() { return testsupport::TapProducer(world, *sawmill); }
    // Null when the window has no list, so callers assert the cell first.
    DragItemPrefab* Cell(UIProducerWindow& window, int index) const {
        return window.RecipeList ? window.RecipeList->GetItem<DragItemPrefab>(index, false) : nullptr;
    }
    static engine::Vector2 ScreenOf(const engine::Object& object) { return testsupport::ScreenOf(object); }
    // Counts the jobs for one item. A missing job list counts as none, and empty places in the
    // list are skipped.
    size_t Jobs(int32_t item) const {
        size_t count = 0;
        if (const auto* jobs = sawmill->jobs->GetJobs())
            for (const auto& job : *jobs)
                if (job && job->ID() == item) ++count;
        return count;
    }

    testsupport::TownWorld world{11};
    // The town's daily window would open two seconds in, over the sawmill's.
    testsupport::DailyTakenOnOpen dailyTaken;
    EntityProducer* sawmill = nullptr;
};

TEST_F(UIProducerWindowTownTest, ATapOnTheSawmillOpensItsRecipesAndAPressOnThePlankStartsOnePlank) {
    UIProducerWindow* window = TapSawmill();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Producer(), sawmill);
    ASSERT_EQ(window->GetTargets().size(), 1u);
    EXPECT_EQ(window->GetTargets()[0].Get(), sawmill);
    DragItemPrefab* plank = Cell(*window, 0);
    ASSERT_NE(plank, nullptr);
    EXPECT_EQ(plank->EntryID(), kPlank);
    EXPECT_TRUE(plank->Active());

    const engine::Vector2 at = ScreenOf(plank->Owner());
    // Press and release are at the same point with frames between them, so they are handled as two
    // separate steps and make a tap, not a drag.
    engine::Input::PressAt(at);
    Frames(2);
    engine::Input::ReleaseAt(at);
    Frames(2);
    EXPECT_EQ(Jobs(kPlank), 1u);
    ASSERT_TRUE(sawmill->jobs->GotJob());
    // Together with the count of planks this shows that the one press queued nothing else.
    EXPECT_EQ(sawmill->jobs->GetJobs()->size(), 1u);
    EXPECT_TRUE(window->IsOpened()) << "more may follow";
}

TEST_F(UIProducerWindowTownTest, APlankDraggedOntoTheSawmillStartsOneAndOneDroppedBesideItNone) {
    UIProducerWindow* window = TapSawmill();
    ASSERT_NE(window, nullptr);
    DragItemPrefab* plank = Cell(*window, 0);
    ASSERT_NE(plank, nullptr);
    const EntityView* view = sawmill->ViewObject.Get();
    ASSERT_NE(view, nullptr);
    const engine::Vector3 building = GameCamera::PointObject2Screen(&view->GetTransform());
    const engine::Vector2 target{building.x, building.y};
    // Both drop points are checked with the window's own hit test beforehand, so a later failure
    // points at the drop and not at a badly chosen point.
    ASSERT_TRUE(window->IsOverBuilding(target));
    const engine::Vector2 empty{target.x, target.y + 400.0f};
    ASSERT_FALSE(window->IsOverBuilding(empty));

    // The drop beside the building comes first and must leave the cell fit for a second drag. The
    // jobs are counted after both, so a total of one means that exactly one drop took effect.
    for (engine::Vector2 drop : {empty, target}) {
        const engine::Vector2 from = ScreenOf(plank->Owner());
        engine::Input::PressAt(from);
        Frames(2);
        for (int step = 1; step <= 5; ++step) {
            // Covers the way in five equal moves with a frame each, from a fifth of the distance
            // to the drop point itself, as a pointer would travel.
            engine::Input::MoveTo(from + (drop - from) * (static_cast<float>(step) / 5.0f));
            Frames(1);
        }
        // Checked before the release, since a drag that never began would also leave the cell not
        // dragging afterwards.
        EXPECT_TRUE(plank->IsDragging());
        engine::Input::ReleaseAt(drop);
        Frames(2);
        EXPECT_FALSE(plank->IsDragging());
    }
    EXPECT_EQ(Jobs(kPlank), 1u) << "only the drop on the building";
    ASSERT_TRUE(sawmill->jobs->GotJob());
    EXPECT_EQ(sawmill->jobs->GetJobs()->size(), 1u);
}

TEST_F(UIProducerWindowTownTest, ARecipeAboveThePlayersLevelShowsItsLevelAndStartsNothing) {
    UIProducerWindow* window = TapSawmill();
    ASSERT_NE(window, nullptr);
    DragItemPrefab* crate = Cell(*window, 1);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->EntryID(), kCrate);
    EXPECT_FALSE(crate->Active());
    ASSERT_NE(crate->NeedLevelText.Get(), nullptr);
    // Checked through the whole hierarchy: a label switched on under a hidden parent would not be
    // seen.
    EXPECT_TRUE(crate->NeedLevelText->Owner().ActiveInHierarchy());
    EXPECT_EQ(crate->NeedLevelText->GetText(), "4");
    EXPECT_TRUE(crate->NeedLevelStar->ActiveInHierarchy());

    const engine::Vector2 at = ScreenOf(crate->Owner());
    engine::Input::PressAt(at);
    Frames(2);
    engine::Input::ReleaseAt(at);
    Frames(2);
    // The same press that starts a plank in the first test queues no job at all here.
    EXPECT_FALSE(sawmill->jobs->GotJob());
}

}  // namespace
