#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "engine/image/Image.h"
#include "tests/support/GameProcess.h"

// The starting town in a phone-sized window with the HUD over it, once the daily reward that greets a new player is
// taken; a click on the card counter's info button opens the lootbox window, which hides the HUD, and its close
// button brings the HUD back.
namespace {

using namespace std::chrono_literals;
using testsupport::Wait;

class HudWindowTest : public testsupport::WindowedRunTest {
protected:
    // A run of `frames` frames in which `clicks` are made, each 1.5 s after the one before, and its last picture.
    std::optional<engine::Image> Run(const std::vector<std::pair<int, int>>& clicks, int frames) {
        const std::string shot = (data_ / "hud.png").string();
        const pid_t game = StartGame({"--window", "360x640", "--frames", std::to_string(frames), "--screenshot", shot});
        EXPECT_GT(game, 0);
        if (game <= 0) return std::nullopt;
        const Window window = GameWindow();
        EXPECT_NE(window, 0u);
        // The profile loads, the town gets its views and opens its daily window, whose reward is taken first.
        EXPECT_TRUE(TakeDailyReward(window));
        std::this_thread::sleep_for(1500ms);
        for (const auto& [x, y] : clicks) {
            OnDisplay([&](Display* display) { Click(display, window, x, y); });
            std::this_thread::sleep_for(1500ms);
        }
        EXPECT_EQ(Wait(game, 180s), 0);
        return engine::Image::Load(shot);
    }
    // The coin counter's yellow icon at the top left and the shop button's light green at the bottom right, both
    // off the town's grass.
    static bool HudShows(const engine::Image& picture) {
        const uint8_t* coin = picture.At(22, 22);
        const uint8_t* shop = picture.At(310, 526);
        return coin[0] > 220 && coin[1] > 170 && coin[2] < 80 && shop[1] > 175 && shop[0] > 100 && shop[0] < 140;
    }

    static constexpr std::pair<int, int> kCardsInfo{343, 61};
    static constexpr std::pair<int, int> kLootboxesClose{298, 237};
};

TEST_F(HudWindowTest, TheHudStandsOverTheTown) {
    auto picture = Run({}, 900);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(HudShows(*picture));
}

TEST_F(HudWindowTest, TheLootboxWindowSlidesTheHudOutAndItsCloseBringsItBack) {
    auto hidden = Run({kCardsInfo}, 1400);
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(HudShows(*hidden)) << "slid out while the window is open";
    auto back = Run({kCardsInfo, kLootboxesClose}, 1600);
    ASSERT_TRUE(back);
    EXPECT_TRUE(HudShows(*back));
}

}  // namespace
