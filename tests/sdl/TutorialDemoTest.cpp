#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/image/Image.h"
#include "gui/markers/FloatingGUI.h"
#include "scripting/tutorial/Tutorial.h"
#include "scripting/tutorial/TutorialArrow.h"
#include "scripting/tutorial/TutorialStage.h"
#include "tests/gui/markers/PointerReset.h"
#include "tests/sdl/MainSceneShot.h"
#include "tests/support/DailyReward.h"

// Last: the X11 header it brings defines macros (None, Status, True) that the game's headers use as names.
#include "tests/support/GameProcess.h"

namespace {

constexpr const char* kDemoKey = "pointers_demo";

Tutorial* Demo() {
    for (const engine::Ref<Tutorial>& tutorial : Tutorial::Existing())
        if (tutorial && tutorial->SavegameKey == kDemoKey) return tutorial.Get();
    return nullptr;
}

// The demo scene's tutorial over the starting town, drawn off screen: the test loads the town itself, and the
// demo's own objects beside it.
class TutorialDemoShot : public MainSceneShot {
protected:
    TutorialDemoShot() { ResetPointers(); }
    ~TutorialDemoShot() override { ResetPointers(); }

    // Frames until the demo's tutorial stands at the stage of that name; false when it never got there.
    bool RunTo(const std::string& stage) {
        for (int i = 0; i < 3000; ++i) {
            Tutorial* demo = Demo();
            TutorialStage* current = demo ? demo->currentStage() : nullptr;
            if (current && current->name() == stage) return true;
            Frame();
        }
        return false;
    }

    testsupport::DailyTakenOnOpen dailyTaken;
};

TEST_F(TutorialDemoShot, TheWindowAtTheTopLeftAndAnArrowOverTheAppleFarmMatchTheCommittedPicture) {
    Settle(10);
    ASSERT_FALSE(loader.LoadScene("scenes/tutorial.json").empty());
    ASSERT_TRUE(RunTo("Welcome"));
    Tutorial* demo = Demo();
    ASSERT_NE(demo, nullptr);
    EXPECT_TRUE(dynamic_cast<TutorialArrow*>(FloatingGUI::Get(demo)));
    // A second on, the window's show has ended; the demo moves on only after four.
    Settle(50);
    ASSERT_EQ(demo->currentStage()->name(), "Welcome");
    ExpectPicture(TOWN_FIXTURES_DIR "/render/golden_tutorial.png", "golden_tutorial");
}

// `town_game --scene tutorial` in a window on a virtual display: the player takes the daily reward when its window
// comes, and otherwise lets the demo move on by itself. Every stage names itself in the game's log as it begins,
// in order, and nothing goes wrong on the way.
TEST(TutorialDemoRun, TheGameInAWindowShowsTheWindowTheBubbleTheArrowAndTheHand) {
    testsupport::GameProcess game;
    std::string why;
    if (!game.StartDisplay(why)) GTEST_SKIP() << why;
    const std::string shot = (game.DataFolder() / "tutorial.png").string();
    ASSERT_GT(game.StartGame({"--scene", "tutorial", "--window", "360x640", "--screenshot", shot}, true), 0);
    const ::Window window = game.GameWindow();
    ASSERT_NE(window, 0u);
    game.TakeDailyReward(window);
    const std::vector<std::string> stages = {"Arrow", "Welcome", "Below", "Over the farm", "Close", "Hand", "Wait"};
    const std::string last = "info: Tutorial demo: " + stages.back() + "\n";
    for (int tries = 0; tries < 600 && game.GameErrors().find(last) == std::string::npos; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The hand fades in at the button and lingers there before it glides.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const pid_t pid = game.Pid();
    ::kill(pid, SIGHUP);
    EXPECT_EQ(testsupport::Wait(pid, std::chrono::seconds(120)), 0);
    const std::string errors = game.GameErrors();
    size_t from = 0;
    for (const std::string& stage : stages) {
        const size_t at = errors.find("info: Tutorial demo: " + stage + "\n", from);
        EXPECT_NE(at, std::string::npos) << stage << " after the earlier ones in\n" << errors;
        if (at != std::string::npos) from = at;
    }
    EXPECT_EQ(errors.find("error: "), std::string::npos) << errors;
    // The last picture: the hand over the town, somewhere on its round.
    auto picture = engine::Image::Load(shot);
    ASSERT_TRUE(picture);
    if (const char* keep = std::getenv("TOWN_KEEP_SHOT")) picture->SavePng(keep);
}

}  // namespace
