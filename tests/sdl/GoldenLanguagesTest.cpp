#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/io/MemoryPreferenceStore.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/platform/FrameStages.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/sdl/SdlOffscreen.h"
#include "gui/Language.h"
#include "tests/support/GoldenPicture.h"
#include "tests/support/LanguageStart.h"

using namespace engine;

namespace {

constexpr int kWidth = 360, kHeight = 640;

// The languages demo at half the phone's size, started in British English; its buttons switch the language.
class GoldenLanguagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(kWidth, kHeight);
        Input::Reset();
        testsupport::StartLanguage(LanguageCode::EN_GB);
        FrameStages::Install(runtime, &drawer, &list);
        ASSERT_FALSE(loader.LoadScene("scenes/languages.json").empty());
        Frame();
        Frame();
    }
    void TearDown() override {
        Input::Reset();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        Language::ResetForTests();
    }
    void Frame() { runtime.Step(1.0f / 60.0f); }
    // A tap on a point given from the top-left corner, as a picture of the screen shows it.
    void Tap(int x, int yFromTop) {
        const Vector2 at{static_cast<float>(x), static_cast<float>(kHeight - yFromTop)};
        Input::PressAt(at);
        Frame();
        Input::ReleaseAt(at);
        Frame();
        Frame();
    }
    Image Shot() {
        SdlOffscreen screen(kWidth, kHeight);
        screen.Drawer().Clear({0, 0, 0, 255});
        screen.Drawer().Draw(list);
        return screen.Capture();
    }

    ResourceLoader content{TOWN_CONTENT_DIR};
    ResourceScope scope{content};
    MemoryPreferenceStore prefs;
    PreferenceScope prefScope{prefs};
    LogCapture log;
    Runtime runtime;
    SceneDrawer drawer;
    DrawList list;
    SceneLoader loader;
};

TEST_F(GoldenLanguagesTest, TheButtonsSwitchTheLanguageAndThePanelShowsIt) {
    ExpectMatchesGolden(Shot(), TOWN_FIXTURES_DIR "/render/golden_languages_en_gb.png", "golden_languages_en_gb");
    // The Russian button, lower right: Cyrillic texts in the swapped serif face.
    Tap(255, 290);
    EXPECT_EQ(Language::CurrentLanguage(), LanguageCode::RU);
    EXPECT_EQ(prefs.GetString("Language"), "RU");
    ExpectMatchesGolden(Shot(), TOWN_FIXTURES_DIR "/render/golden_languages_ru.png", "golden_languages_ru");
    // And back through the British one, upper left: the fonts the labels were made with.
    Tap(105, 240);
    EXPECT_EQ(Language::CurrentLanguage(), LanguageCode::EN_GB);
    ExpectMatchesGolden(Shot(), TOWN_FIXTURES_DIR "/render/golden_languages_en_gb.png", "golden_languages_en_gb");
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
