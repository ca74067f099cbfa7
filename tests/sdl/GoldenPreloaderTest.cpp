/*
 * Boots the start scene under a fixed language, random seed and clock, and compares its loading
 * screen with a committed picture. SetUp loads the scene, runs one frame, after which the
 * preloader must have its loader, and then forbids activation so that the loading screen stays up.
 * The test plays on, checks the bar and takes the picture from the list the last frame filled.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/io/MemoryPreferenceStore.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/platform/FrameStages.h"
#include "engine/reflect/SceneManager.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/time/Random.h"
#include "gui/Language.h"
#include "gui/controls/Slider.h"
#include "screens/loading/Preloader.h"
#include "tests/support/GoldenPicture.h"
#include "tests/support/LanguageStart.h"

using namespace engine;

namespace {

constexpr int kWidth = 360, kHeight = 640;

// The shipped boot scene at half the phone's size, in British English with a seeded draw of tips, five seconds in:
// its town is read and held back, so the loading screen shows its first tip, the pulsing icon and the bar on its way.
class GoldenPreloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(kWidth, kHeight);
        Input::Reset();
        testsupport::StartLanguage(LanguageCode::EN_GB);
        FrameStages::Install(runtime, &drawer, &list);
        // The clock reads the fixture's own counter, so the machine's speed has no part in the
        // timing.
        runtime.Time().SetRealClock([this] { return real; });
        scenes.SetAwaitSteps(true);
        ASSERT_NE(scenes.Load("boot"), nullptr);
        Object* root = runtime.Find("Preloader");
        ASSERT_NE(root, nullptr);
        preloader = root->GetComponent<Preloader>();
        ASSERT_NE(preloader, nullptr);
        Frame();
        ASSERT_NE(preloader->loader, nullptr);
        preloader->loader->SetAllowActivation(false);
    }
    void TearDown() override {
        Input::Reset();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        Screen::SetSleepTimeout(Screen::Sleep::SystemSetting);
        Language::ResetForTests();
    }
    void Frame() {
        // The clock moves before the step that reads it. 1/64 is exact in binary, so the sum
        // gathers no rounding error.
        real += 1.0 / 64.0;
        runtime.Step(1.0f / 64.0f);
    }

    ResourceLoader content{TOWN_CONTENT_DIR};
    ResourceScope scope{content};
    MemoryPreferenceStore prefs;
    PreferenceScope prefsScope{prefs};
    SeededRandom seeded{7};
    RandomScope randomScope{seeded};
    LogCapture log;
    double real = 0.0;
    Runtime runtime;
    SceneManager scenes{runtime};
    SceneDrawer drawer;
    DrawList list;
    Preloader* preloader = nullptr;
};

TEST_F(GoldenPreloaderTest, TheLoadingScreenShowsATipThePulsingIconAndTheBar) {
    // Counts from 1 because SetUp has already run a frame: 319 more make 320, and 320 / 64 = 5 s.
    for (int i = 1; i < 320; ++i)
        Frame();
    EXPECT_GT(preloader->Progressbar->Value(), 0.1f);
    EXPECT_LT(preloader->Progressbar->Value(), 0.9f);
    EXPECT_TRUE(log.Errors().empty());
    ExpectMatchesGolden(ShootOffscreen(list, kWidth, kHeight), TOWN_FIXTURES_DIR "/render/golden_preloader.png",
                        "golden_preloader");
}

}  // namespace
