#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../entities/FarmFixture.h"
#include "engine/display/Screen.h"
#include "engine/platform/FrameStages.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "screens/hud/SoaringText.h"
#include "screens/hud/UIMessageList.h"
#include "tests/support/GoldenPicture.h"

namespace {

constexpr int kWidth = 360, kHeight = 640;

// The HUD over the starting town at half the phone's size, with the counters and the bar set by the test, two
// messages in the feed and a notice standing in the middle.
class GoldenHudTest : public FarmFixture {
protected:
    GoldenHudTest() : FarmFixture(Town::Main) {
        engine::Screen::SetSize(kWidth, kHeight);
        engine::FrameStages::Install(*runtime, &drawer, &list);
    }
    ~GoldenHudTest() override {
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }
    // Every frame runs only once the views' decorations are read, so nothing in the picture races a load.
    void Settle() {
        for (int i = 0; i < 500 && EntityFarmView::LoadsRunning() > 0; ++i) {
            for (int wait = 0; wait < 5000 && EntityFarmView::LoadsReading() > 0; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frames(1);
        }
        Frames(20);
    }

    engine::SceneDrawer drawer;
    engine::DrawList list;
};

TEST_F(GoldenHudTest, TheHudWithItsCountersTwoMessagesAndAStandingNotice) {
    Settle();
    UIMessageList::Show("+250 coins", "art/icons/coin");
    UIMessageList::Show("Booster on the apple farm", "art/icons/booster", "art/icons/farm_apple");
    Frames(30);  // the cells' sparkle is over
    SoaringText::Show("Reach level 4 first.", 1.0f);
    Frames(10);  // 0.2 s: the notice still stands
    ASSERT_TRUE(SoaringText::instance()->IsActive());
    ExpectMatchesGolden(ShootOffscreen(list, kWidth, kHeight), TOWN_FIXTURES_DIR "/render/golden_hud.png",
                        "golden_hud");
}

}  // namespace
