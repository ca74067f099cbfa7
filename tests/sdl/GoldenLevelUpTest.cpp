#include <gtest/gtest.h>

#include "gui/GUIManager.h"
#include "screens/levelup/UILevelUpInterface.h"
#include "tests/sdl/MainSceneShot.h"
#include "tests/support/DailyReward.h"
#include "tests/support/LevelUpContent.h"

namespace {

// The level-up window over the starting town for a level that gives coins and gems and brings two new buildings
// and a raised limit, the player logged out below the social network's level.
class GoldenLevelUpTest : public MainSceneShot {
protected:
    testsupport::DailyTakenOnOpen dailyTaken;
    testsupport::LevelUpContent brought;
};

TEST_F(GoldenLevelUpTest, TwoRewardCellsAndThreeNewsCells) {
    constexpr int32_t kLevel = 30;
    testsupport::LevelUpContent::Reward(kLevel, {Item(0, 500.0), Item(1, 5.0)});
    ASSERT_TRUE(brought.Packs("fountain", {{kLevel, 1}}));
    ASSERT_TRUE(brought.Packs("workshop", {{kLevel, 2}}));
    ASSERT_TRUE(brought.Packs("depot", {{1, 1}, {kLevel, 3}}));
    Settle(10);
    UILevelUpInterface* window = GUIManager::GetWindow<UILevelUpInterface>();
    ASSERT_NE(window, nullptr);
    window->OpenLevelUpWindow(kLevel);
    Settle(60);
    ASSERT_TRUE(window->IsOpened());
    ExpectPicture(TOWN_FIXTURES_DIR "/render/golden_levelup.png", "golden_levelup");
}

}  // namespace
