#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../entities/FarmFixture.h"
#include "engine/display/Screen.h"
#include "engine/platform/FrameStages.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "entities/buildings/EntityDaily.h"
#include "screens/daily/UIDailyBonus.h"
#include "tests/support/GoldenPicture.h"

namespace {

constexpr int kWidth = 360, kHeight = 640;
constexpr uint16_t kDaily = 35;

// The daily window of the starting town at half the phone's size on day 3 of the seven-day list: the first two
// days ticked, today shining with its take button, the days to come in their waiting look.
class GoldenDailyBonusTest : public FarmFixture {
protected:
    GoldenDailyBonusTest() : FarmFixture(Town::Main) {
        engine::Screen::SetSize(kWidth, kHeight);
        engine::FrameStages::Install(*runtime, &drawer, &list);
    }
    ~GoldenDailyBonusTest() override {
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }
    // The farm views read their decorations in the background; every frame waits for them, so the picture does
    // not depend on how fast the reads were.
    void Frame() {
        for (int wait = 0; wait < 5000 && EntityFarmView::LoadsReading() > 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frames(1);
    }

    engine::SceneDrawer drawer;
    engine::DrawList list;
};

TEST_F(GoldenDailyBonusTest, DayThreeOfSevenWithTwoDaysTakenAndTodayShining) {
    auto* daily = dynamic_cast<EntityDaily*>(Own().GetEntityByID(kDaily));
    ASSERT_NE(daily, nullptr);
    daily->useIntroList = false;
    daily->BonusPosition(2);
    for (int i = 0; i < 10; ++i)
        Frame();
    ASSERT_TRUE(GUIManager::GetWindow<UIDailyBonus>()->Open(daily));
    for (int i = 0; i < 60; ++i)
        Frame();
    ExpectMatchesGolden(ShootOffscreen(list, kWidth, kHeight), TOWN_FIXTURES_DIR "/render/golden_daily_bonus.png",
                        "golden_daily_bonus");
}

}  // namespace
