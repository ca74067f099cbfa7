#include <gtest/gtest.h>

#include "entities/buildings/EntityDaily.h"
#include "screens/daily/UIDailyBonus.h"
#include "tests/sdl/MainSceneShot.h"

namespace {

constexpr uint16_t kDaily = 35;

// The daily window of the starting town on day 3 of the seven-day list: the first two days ticked, today shining
// with its take button, the days to come in their waiting look.
using GoldenDailyBonusTest = MainSceneShot;

TEST_F(GoldenDailyBonusTest, DayThreeOfSevenWithTwoDaysTakenAndTodayShining) {
    auto* daily = dynamic_cast<EntityDaily*>(Own().GetEntityByID(kDaily));
    ASSERT_NE(daily, nullptr);
    daily->useIntroList = false;
    daily->BonusPosition(2);
    Settle(10);
    ASSERT_TRUE(GUIManager::GetWindow<UIDailyBonus>()->Open(daily));
    Settle(60);
    ExpectPicture(TOWN_FIXTURES_DIR "/render/golden_daily_bonus.png", "golden_daily_bonus");
}

}  // namespace
