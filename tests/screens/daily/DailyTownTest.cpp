#include <gtest/gtest.h>

#include <optional>

#include "engine/input/Input.h"
#include "engine/platform/FrameStages.h"
#include "engine/render/Camera.h"
#include "entities/buildings/EntityDaily.h"
#include "entities/components/ComponentMapObjectData.h"
#include "gui/GUIManager.h"
#include "screens/daily/UIDailyBonus.h"
#include "tests/support/TownWorld.h"
#include "world/GameCamera.h"
#include "world/MapObject.h"
#include "world/map/MapSimple.h"

namespace {

using testsupport::TownWorld;

// The sample town headless, played through the pointer and the back key as a player would. A new player's first
// day holds 100 coins.
class DailyTownTest : public ::testing::Test {
protected:
    DailyTownTest() {
        engine::Input::Reset();
        engine::FrameStages::Install(world.Runtime());
    }
    ~DailyTownTest() override { engine::Input::Reset(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame();
    }
    // A tap on a ground point of the building's footprint where it is the topmost object. The map picks what a tap
    // hits by the ground cell under the finger, the topmost object of the cell first; the sample town's fountain
    // stands on some of the daily building's cells, and there the first tap is the fountain's.
    void Tap(EntityBase* entity) {
        const MapObject* own = entity->GetData<ComponentMapObjectData>()->mapObject.Get();
        ASSERT_NE(own, nullptr);
        MapSimple* grid = MapSimple::Instance();
        std::optional<engine::Vector3> alone;
        for (float dx = -0.75f; dx <= 0.75f && !alone; dx += 0.5f) {
            for (float dz = -0.75f; dz <= 0.75f && !alone; dz += 0.5f) {
                const engine::Vector3 point = entity->ViewObjectWorldPosition() + engine::Vector3(dx, 0.0f, dz);
                IMapObject* top = grid->GetObject(point, 0);
                if (top && &top->MapGameObject() == &own->Owner()) alone = point;
            }
        }
        ASSERT_TRUE(alone) << "no cell of the building's own";
        const engine::Vector3 s = GameCamera::Instance()->Camera()->WorldToScreenPoint(*alone);
        engine::Input::PressAt({s.x, s.y});
        Frames(1);
        engine::Input::ReleaseAt({s.x, s.y});
        Frames(3);
    }
    void Back() {
        engine::Input::PressKey(engine::Input::Key::Back);
        Frames(1);
        engine::Input::ReleaseKey(engine::Input::Key::Back);
        Frames(3);
    }
    static double Coins() { return Player::Current()->Items->ItemCount(TownWorld::kCoin); }

    TownWorld world{3};
};

TEST_F(DailyTownTest, ATapOnTheDailyBuildingOpensItsWindowAndTheBackKeyCollectsTodaysRewardOnce) {
    ASSERT_TRUE(world.Start());
    Frames(10);
    auto* daily = TownWorld::Town().GetEntity<EntityDaily>();
    ASSERT_NE(daily, nullptr);
    UIDailyBonus* window = GUIManager::GetWindow<UIDailyBonus>();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->IsOpened());
    const double coins = Coins();

    Tap(daily);
    ASSERT_TRUE(window->IsOpened());
    EXPECT_EQ(window->entityDaily.Get(), daily);
    Back();
    EXPECT_FALSE(window->IsOpened());
    EXPECT_TRUE(daily->IsCollected());
    EXPECT_EQ(Coins(), coins + 100);

    // The building's own selection, queued when the town showed, still comes: the window shows the day taken, and
    // closing it again gives nothing more.
    Frames(150);
    EXPECT_TRUE(window->IsOpened());
    EXPECT_FALSE(window->takeButton->Owner().ActiveSelf());
    Back();
    EXPECT_FALSE(window->IsOpened());
    Frames(150);
    EXPECT_EQ(Coins(), coins + 100);
}

// While today's reward waits, the town opens the daily window by itself soon after it shows.
TEST_F(DailyTownTest, AWaitingRewardOpensTheWindowSoonAfterTheTownShows) {
    ASSERT_TRUE(world.Start());
    UIDailyBonus* window = GUIManager::GetWindow<UIDailyBonus>();
    Frames(150);
    EXPECT_TRUE(window->IsOpened());
    EXPECT_TRUE(window->takeButton->Owner().ActiveSelf());
}

}  // namespace
