#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/FrameStages.h"
#include "entities/buildings/EntityDaily.h"
#include "gui/GUIManager.h"
#include "screens/daily/UIDailyBonus.h"
#include "tests/support/MapTap.h"
#include "tests/support/TownWorld.h"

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
    void Tap(EntityBase* entity) {
        testsupport::TapOnMap(entity, [this](int count) { Frames(count); });
    }
    void Back() {
        testsupport::PressBack([this](int count) { Frames(count); });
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
