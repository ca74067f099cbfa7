/*
 * Checks the services demo twice: inside the test process, through simulated taps, and in the real
 * game, through clicks on a virtual display. The in-process scene also serves the second test as a
 * ruler: its layout gives the points to click and the pixels to look at later in the game's
 * screenshot. The game is then judged by what it leaves behind once it has exited: its log, its
 * preference database and that picture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "engine/core/Object.h"
#include "engine/image/Image.h"
#include "engine/input/Input.h"
#include "engine/io/MemoryPreferenceStore.h"
#include "engine/io/SqlitePreferenceStore.h"
#include "engine/time/FrameTime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "foundation/CurrentBundle.h"
#include "gui/GUIManager.h"
#include "services/device/FPSSetButton.h"
#include "services/device/UISystemInfo.h"
#include "tests/support/DemoScene.h"

// Last: the X11 header it brings defines macros (None, Status, True) that the game's headers use as names.
#include "tests/support/GameProcess.h"

using namespace engine;

namespace {

// The services demo, driven through the pointer as a player drives it.
class ServicesDemoTest : public testsupport::DemoScene {
protected:
    ServicesDemoTest() {
        Load("services", 12);
        ExpectNoErrors();
    }

    static Rect ScreenRectOf(Object& object) {
        return RectTransformUtility::ScreenRect(*object.GetComponent<RectTransform>(), GUIManager::Camera());
    }
    Object& Find(const std::string& path) {
        Object* object = runtime.Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    // Press and release each get a frame of their own, so the scene sees the button go down before
    // it comes up. The point is worked out once, before the press, so both land on the same spot
    // even if the button moves in between.
    void Tap(const std::string& button) {
        const Vector2 at = ScreenRectOf(Find("GUI/Buttons/" + button)).Center();
        Input::PressAt(at);
        Frames(1);
        Input::ReleaseAt(at);
        Frames(1);
    }
    bool Marked(const std::string& button) { return Find("GUI/Buttons/" + button + "/Mark").ActiveSelf(); }

    // Declared before the scope that refers to it, so it is built first and destroyed last. Both
    // members are ready before the constructor's body loads the scene.
    MemoryPreferenceStore preferences;
    PreferenceScope usePreferences{preferences};
};

TEST_F(ServicesDemoTest, SixtyMarksItselfAndSetsTheRateAndTheInformationButtonShowsTheDeviceReport) {
    EXPECT_EQ(FPSSetButton::activeButtons.size(), 2u);
    EXPECT_FALSE(Marked("FPS 30"));
    EXPECT_FALSE(Marked("FPS 60"));
    Tap("FPS 60");
    EXPECT_TRUE(Marked("FPS 60"));
    EXPECT_FALSE(Marked("FPS 30"));
    EXPECT_EQ(FrameTime::Current().TargetFrameRate(), 60);
    // The fallback is 0, so 60 can only come from a value that was really stored.
    EXPECT_EQ(preferences.GetInt("fps", 0), 60);
    Tap("FPS 30");
    EXPECT_TRUE(Marked("FPS 30"));
    EXPECT_FALSE(Marked("FPS 60"));
    EXPECT_EQ(FrameTime::Current().TargetFrameRate(), 30);

    auto* info = GUIManager::GetWindow<UISystemInfo>();
    ASSERT_NE(info, nullptr);
    Tap("Info");
    EXPECT_TRUE(info->IsOpened());
    EXPECT_EQ(info->infoText->GetText(), CurrentBundle::fullInfo());
    Frames(30);
    info->closeButton->Press();
    EXPECT_FALSE(info->IsOpened());
    ExpectNoErrors();
}

// The same taps on `town_game --scene services` in a window on a virtual display: the 60 button, then the
// information button. The game keeps 60 in its preferences, and its last frame shows the 60 button's mark, not
// the 30 button's, and the information window open over the demo.
TEST_F(ServicesDemoTest, TheGameInAWindowMarksSixtyAndOpensTheDeviceReport) {
    struct Pixel {
        int x, y;
    };
    // Screen points count y upwards from the bottom, window pixels count rows downwards from the
    // top. With a height of 640, a point at y 600 becomes row 40.
    const auto pixel = [](Vector2 at) {
        return Pixel{static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(kHeight - at.y))};
    };
    const Pixel sixty = pixel(ScreenRectOf(Find("GUI/Buttons/FPS 60")).Center());
    const Pixel infoButton = pixel(ScreenRectOf(Find("GUI/Buttons/Info")).Center());
    Tap("FPS 60");
    const Vector2 markAt = ScreenRectOf(Find("GUI/Buttons/FPS 60/Mark")).Center();
    // The 30 button's mark is hidden here, so its place is derived from the other one: if the
    // buttons' centres are at x 240 and 120 and the 60 mark is at 270, the 30 mark belongs at 150.
    // The subtraction is done before the conversion to pixels, which flips y.
    const Vector2 buttonsApart =
        ScreenRectOf(Find("GUI/Buttons/FPS 60")).Center() - ScreenRectOf(Find("GUI/Buttons/FPS 30")).Center();
    const Pixel mark60 = pixel(markAt), mark30 = pixel(markAt - buttonsApart);
    Tap("Info");
    const Rect window = ScreenRectOf(Find("GUI/System Info"));
    const Pixel inWindow = pixel({window.x + 30.0f, window.y + 30.0f});

    testsupport::GameProcess game;
    std::string why;
    if (!game.StartDisplay(why)) GTEST_SKIP() << why;
    const std::string shot = (game.DataFolder() / "services.png").string();
    ASSERT_GT(game.StartGame({"--scene", "services", "--window", "360x640", "--screenshot", shot}, true), 0);
    const ::Window gameWindow = game.GameWindow();
    ASSERT_NE(gameWindow, 0u);
    game.OnDisplay([&](Display* display) {
        testsupport::GameProcess::Click(display, gameWindow, sixty.x, sixty.y);
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        testsupport::GameProcess::Click(display, gameWindow, infoButton.x, infoButton.y);
        const std::string line = "info: Services demo: device report shown\n";
        // Waits up to about 30 seconds (300 tries of 100 ms) and gives up silently; a line that
        // never came is reported by the log check after the game has ended.
        for (int tries = 0; tries < 300 && game.GameErrors().find(line) == std::string::npos; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    });
    ::kill(game.Pid(), SIGHUP);
    // The log, preferences and screenshot are read only after this wait, when the process has
    // finished writing them.
    EXPECT_EQ(testsupport::Wait(game.Pid(), std::chrono::seconds(120)), 0);

    const std::string errors = game.GameErrors();
    EXPECT_NE(errors.find("info: Services demo: device report shown\n"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("error: "), std::string::npos) << errors;
    auto stored = SqlitePreferenceStore::Open(game.DataFolder() / "preferences.sqlite");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetInt("fps", 0), 60);

    auto picture = Image::Load(shot);
    ASSERT_TRUE(picture);
    // Compares channels with each other instead of with fixed levels, so dimming matters less:
    // (150, 130, 60) passes, while an even grey such as (120, 120, 120) fails.
    const auto yellow = [&](Pixel p) {
        const uint8_t* c = picture->At(p.x, p.y);
        // The dim background under the window darkens the buttons; the mark stays far redder than blue.
        return c[0] > c[2] + 40 && c[1] > c[2] + 30;
    };
    EXPECT_TRUE(yellow(mark60)) << "the 60 button's mark";
    EXPECT_FALSE(yellow(mark30)) << "no mark on the 30 button";
    const uint8_t* panel = picture->At(inWindow.x, inWindow.y);
    // The three channels must average above 200, so a light panel with a tint still passes: 250 +
    // 240 + 180 is 670, over the limit of 600.
    EXPECT_GT(panel[0] + panel[1] + panel[2], 3 * 200)
        << "the information window's panel: " << int(panel[0]) << "," << int(panel[1]) << "," << int(panel[2]);
}

}  // namespace
