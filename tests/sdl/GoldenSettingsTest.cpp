/*
 * Opens the settings window over the starting town, gives it sixty frames to settle and compares
 * the result with a committed picture.
 */
#include <gtest/gtest.h>

#include "gui/GUIManager.h"
#include "screens/settings/UISettingsInterface.h"
#include "services/SocialManager.h"
#include "tests/sdl/MainSceneShot.h"
#include "tests/support/DailyReward.h"
#include "visuals/SoundManager.h"

namespace {

// The settings window over the starting town: sound on, music off, logged out.
class GoldenSettingsTest : public MainSceneShot {
protected:
    testsupport::DailyTakenOnOpen dailyTaken;
};

TEST_F(GoldenSettingsTest, TheSwitchesTheLoginAndTheLinks) {
    Settle(10);
    // Switched before the window opens, so the music is already off in the first frame that shows
    // it.
    SoundManager::ToggleMusic(false);
    UISettingsInterface* window = GUIManager::GetWindow<UISettingsInterface>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Open());
    Settle(60);
    ASSERT_TRUE(window->IsOpened());
    ExpectPicture(TOWN_FIXTURES_DIR "/render/golden_settings.png", "golden_settings");
}

}  // namespace
