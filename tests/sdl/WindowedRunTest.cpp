#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <signal.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "engine/image/Image.h"
#include "tests/support/GameProcess.h"

// The game itself, built with the sanitizers, headless and in a window on a virtual display: every way a person
// ends a run (the frames run out, the terminal closes, the window is destroyed by another program) ends it with exit
// code 0, after the quit save, and without a leak report.
namespace {

using namespace std::chrono_literals;
using testsupport::GameProcessTest;
using testsupport::Wait;
using testsupport::WindowedRunTest;

TEST_F(GameProcessTest, AHeadlessRunEndsWithTheQuitSaveWhenTheTerminalCloses) {
    // The profile loads over the run's first frames, after the scene. A terminal closed before that ends the run
    // with no save to write, which its summary tells ("profile still loading"), and a machine busy with other tests
    // was seen to take longer than three seconds to get there: the run is given more time until it had its profile.
    for (const auto settle : {3000ms, 10000ms, 30000ms}) {
        const pid_t game = StartGame({"--headless"});
        ASSERT_GT(game, 0);
        for (int tries = 0; tries < 400 && !std::filesystem::exists(data_ / "preferences.sqlite"); ++tries)
            std::this_thread::sleep_for(50ms);
        std::this_thread::sleep_for(settle);
        ::kill(game, SIGHUP);
        ASSERT_EQ(Wait(game, 120s), 0);
        if (GameOutput().find("profile still loading") == std::string::npos) break;
    }
    EXPECT_NE(GameOutput().find("quit save written"), std::string::npos) << GameOutput();
    EXPECT_TRUE(Saved());
}

TEST_F(WindowedRunTest, ARunOfSetFramesEndsWithExitCodeZero) {
    const pid_t game = StartGame({"--frames", "30"});
    ASSERT_GT(game, 0);
    EXPECT_EQ(Wait(game, 120s), 0);
    EXPECT_TRUE(Saved());
}

TEST_F(WindowedRunTest, ClosingTheTerminalEndsTheRunWithTheQuitSave) {
    // The town started directly: its first frame is drawn after the scene, so the profile loads while the test waits;
    // behind the loading screen a busy machine may still be loading the town then.
    const pid_t game = StartGame({"--scene", "main"});
    ASSERT_GT(game, 0);
    ASSERT_NE(GameWindow(), 0u);
    ::kill(game, SIGHUP);
    EXPECT_EQ(Wait(game, 120s), 0);
    EXPECT_TRUE(Saved());
}

TEST_F(WindowedRunTest, AWindowDestroyedByAnotherProgramEndsTheRunWithTheQuitSave) {
    // The town started directly: its first frame is drawn after the scene, so the profile loads while the test waits;
    // behind the loading screen a busy machine may still be loading the town then.
    const pid_t game = StartGame({"--scene", "main"});
    ASSERT_GT(game, 0);
    const Window window = GameWindow();
    ASSERT_NE(window, 0u);
    OnDisplay([&](Display* display) { XDestroyWindow(display, window); });
    EXPECT_EQ(Wait(game, 120s), 0);
    EXPECT_TRUE(Saved());
}

// The windows demo in a window, driven as a player drives it: a click on the button "Normal" opens that window,
// Escape closes it, and Escape again, with nothing open, shows the quit window over the demo's sample banner, which
// the end-of-run picture shows in the middle of the screen. Had the click opened nothing, the second Escape would
// have closed the quit window again.
TEST_F(WindowedRunTest, TheWindowsDemoOpensFromItsButtonsAndEscapeClosesThenAsksToLeave) {
    const std::string shot = (data_ / "windows.png").string();
    const pid_t game =
        StartGame({"--scene", "windows", "--window", "360x640", "--frames", "900", "--screenshot", shot});
    ASSERT_GT(game, 0);
    const Window window = GameWindow();
    ASSERT_NE(window, 0u);
    OnDisplay([&](Display* display) {
        const auto send = [&](XEvent event, long mask) {
            XSendEvent(display, window, True, mask, &event);
            XSync(display, False);
            std::this_thread::sleep_for(300ms);
        };
        // Every event is sent to the game's window, at the middle of the button "Normal" (in the window's pixels).
        const auto aimed = [&](auto& e) {
            e.display = display;
            e.window = window;
            e.root = DefaultRootWindow(display);
            e.time = CurrentTime;
            e.same_screen = True;
            e.x = 95;
            e.y = 95;
        };
        // The pointer goes there, then clicks.
        XWarpPointer(display, None, window, 0, 0, 0, 0, 95, 95);
        XEvent motion{};
        aimed(motion.xmotion);
        motion.type = MotionNotify;
        send(motion, PointerMotionMask);
        XEvent click{};
        aimed(click.xbutton);
        click.xbutton.button = Button1;
        click.type = ButtonPress;
        send(click, ButtonPressMask);
        click.type = ButtonRelease;
        click.xbutton.state = Button1Mask;
        send(click, ButtonReleaseMask);
        std::this_thread::sleep_for(500ms);
        XEvent key{};
        aimed(key.xkey);
        key.xkey.keycode = XKeysymToKeycode(display, XK_Escape);
        for (int press = 0; press < 2; ++press) {
            key.type = KeyPress;
            send(key, KeyPressMask);
            key.type = KeyRelease;
            send(key, KeyReleaseMask);
            std::this_thread::sleep_for(500ms);
        }
    });
    EXPECT_EQ(Wait(game, 180s), 0);
    auto picture = engine::Image::Load(shot);
    ASSERT_TRUE(picture);
    // The banner's orange, left of its label in the middle of the picture.
    const uint8_t* banner = picture->At(80, picture->Height() / 2);
    EXPECT_GT(banner[0], 180);
    EXPECT_LT(banner[2], 120);
}

// A demo scene in a phone-sized window for 60 frames: the picture of its last frame.
class DemoWindowTest : public WindowedRunTest {
protected:
    std::optional<engine::Image> LastFrame(const std::string& scene) {
        const std::string shot = (data_ / (scene + ".png")).string();
        const pid_t game = StartGame({"--scene", scene, "--window", "360x640", "--frames", "60", "--screenshot", shot});
        EXPECT_GT(game, 0);
        if (game <= 0) return std::nullopt;
        EXPECT_EQ(Wait(game, 120s), 0);
        return engine::Image::Load(shot);
    }
};

// The effects demo in a window: its coin icon stands at the top left of the picture of its last frame.
TEST_F(DemoWindowTest, TheEffectsDemoShowsItsCoinIconInAWindow) {
    auto picture = LastFrame("effects");
    ASSERT_TRUE(picture);
    // The coin's yellow, above its label.
    const uint8_t* coin = picture->At(55, 33);
    EXPECT_GT(coin[0], 200);
    EXPECT_LT(coin[2], 100);
}

// The billboards demo in a window: of its three coin icons the greyed one draws darker than the plain one and the
// additive one lighter.
TEST_F(DemoWindowTest, TheBillboardsDemoShowsItsIconsGreyedAndBrightenedInAWindow) {
    auto picture = LastFrame("billboards");
    ASSERT_TRUE(picture);
    auto brightness = [&](int x) {
        const uint8_t* p = picture->At(x, 548);
        return p[0] + p[1] + p[2];
    };
    const int plain = brightness(84), grey = brightness(180), bright = brightness(276);
    EXPECT_LT(grey + 60, plain);
    EXPECT_GT(bright, plain + 30);
}

// The motion demo in a window: its interface panel stands at the bottom right of the picture of its last frame.
TEST_F(DemoWindowTest, TheMotionDemoShowsItsPanelInAWindow) {
    auto picture = LastFrame("motion");
    ASSERT_TRUE(picture);
    // The panel's cream, left of the townsperson it shows.
    const uint8_t* panel = picture->At(205, 500);
    EXPECT_GT(panel[0], 200);
    EXPECT_GT(panel[2], 170);
}

// The areas demo in a window: the L-shaped area's grass at the top left of the picture of its last frame.
TEST_F(DemoWindowTest, TheAreasDemoShowsItsGroundAreasInAWindow) {
    auto picture = LastFrame("areas");
    ASSERT_TRUE(picture);
    const uint8_t* grass = picture->At(60, 170);
    EXPECT_GT(grass[1], 150);
    EXPECT_LT(grass[2], 150);
}

// The draw-order demo in a window: the building's door, listed before its wall, draws in front of it.
TEST_F(DemoWindowTest, TheSortingDemoDrawsTheBuildingsDoorOverItsWallInAWindow) {
    auto picture = LastFrame("sorting");
    ASSERT_TRUE(picture);
    const uint8_t* wall = picture->At(145, 150);
    EXPECT_GT(wall[0], 190);
    EXPECT_GT(wall[1], 160);
    const uint8_t* door = picture->At(180, 150);
    EXPECT_LT(door[0], 150);
    EXPECT_LT(door[1], 100);
}

// The tent demo in a window: the construction tent's red walls stand in the middle of the picture of its last frame.
TEST_F(DemoWindowTest, TheTentDemoShowsItsTentInAWindow) {
    auto picture = LastFrame("tent");
    ASSERT_TRUE(picture);
    const uint8_t* wall = picture->At(200, 380);
    EXPECT_GT(wall[0], 180);
    EXPECT_LT(wall[1], 130);
}

// The starting town in a window: a mouse click on the apple farm for sale buys it. The profile saved at the end of
// the run holds it bought with its first seed, and 100 of the 1100 coins (1000 to start, 100 of the daily reward)
// paid.
TEST_F(WindowedRunTest, AMouseClickOnAFarmForSaleInTheStartingTownBuysIt) {
    const pid_t game = StartGame({"--window", "360x640", "--frames", "1200"});
    ASSERT_GT(game, 0);
    const Window window = GameWindow();
    ASSERT_NE(window, 0u);
    // The profile loads, the town gets its views and opens its daily window, whose 100 coins are taken first.
    ASSERT_TRUE(TakeDailyReward(window));
    std::this_thread::sleep_for(1500ms);
    // The farm's picture, half the phone frame's (437, 455).
    OnDisplay([&](Display* display) { Click(display, window, 218, 228); });
    EXPECT_EQ(Wait(game, 180s), 0);
    const std::string saved = SavedMap();
    EXPECT_NE(saved.find("{\"eId\":29,\"i\":5"), std::string::npos) << saved;
    EXPECT_NE(saved.find("{\"n\":0,\"c\":1000}"), std::string::npos) << saved;
}

// The starting town in a window: a click on the orchard, the farm of two seeds, opens the seed chooser, and a click on
// its first card (the apple seed; the pear is not found yet) buys the orchard and sets it growing apples.
TEST_F(WindowedRunTest, AClickOnTheTwoSeedFarmOpensTheSeedCardsAndAClickOnACardSetsItsSeed) {
    const pid_t game = StartGame({"--window", "360x640", "--frames", "1800"});
    ASSERT_GT(game, 0);
    const Window window = GameWindow();
    ASSERT_NE(window, 0u);
    // The profile loads, the town gets its views and opens its daily window, whose 100 coins are taken first.
    ASSERT_TRUE(TakeDailyReward(window));
    std::this_thread::sleep_for(1500ms);
    // Half the phone frame's places: the orchard's picture at (411, 653), the chooser's first card at (273, 670).
    OnDisplay([&](Display* display) { Click(display, window, 205, 326); });
    std::this_thread::sleep_for(3000ms);
    OnDisplay([&](Display* display) { Click(display, window, 136, 335); });
    EXPECT_EQ(Wait(game, 180s), 0);
    const std::string saved = SavedMap();
    EXPECT_NE(saved.find("{\"eId\":31,\"i\":5"), std::string::npos) << saved;
    EXPECT_NE(saved.find("{\"n\":0,\"c\":950}"), std::string::npos) << saved;
}

}  // namespace
