#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "engine/image/Image.h"
#include "tests/support/GameProcess.h"

// The starting town in a phone-sized window with the HUD over it; a click on the card counter's info button opens
// the lootbox window, which hides the HUD, and its close button brings the HUD back.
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
        std::this_thread::sleep_for(6000ms);  // the profile loads and the town gets its views
        for (const auto& [x, y] : clicks) {
            OnDisplay([&](Display* display) { Click(display, window, x, y); });
            std::this_thread::sleep_for(1500ms);
        }
        EXPECT_EQ(Wait(game, 180s), 0);
        return engine::Image::Load(shot);
    }
    // The HUD's shop button, green at the bottom right.
    static bool ShopShows(const engine::Image& picture) {
        const uint8_t* shop = picture.At(328, 540);
        return shop[1] > 170 && shop[0] < 170 && shop[2] < 150;
    }

    static constexpr std::pair<int, int> kCardsInfo{343, 61};
    static constexpr std::pair<int, int> kLootboxesClose{298, 237};
};

TEST_F(HudWindowTest, TheHudStandsOverTheTown) {
    auto picture = Run({}, 400);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(ShopShows(*picture));
}

TEST_F(HudWindowTest, TheLootboxWindowSlidesTheHudOutAndItsCloseBringsItBack) {
    auto hidden = Run({kCardsInfo}, 900);
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(ShopShows(*hidden)) << "slid out while the window is open";
    auto back = Run({kCardsInfo, kLootboxesClose}, 1100);
    ASSERT_TRUE(back);
    EXPECT_TRUE(ShopShows(*back));
}

}  // namespace
