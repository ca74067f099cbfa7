/*
 * Boots a whole town headless, presses the farm mode switch through simulated pointer input, and
 * checks the resulting mode and the sounds heard. A press turns the button's rectangle into a
 * screen point, sends pointer down and up over two frames, and returns the switch sounds recorded
 * meanwhile. The mode is static, so the second press starts from what the first one left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameStages.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "gui/GUIManager.h"
#include "tests/support/DailyReward.h"
#include "tests/support/TownWorld.h"
#include "world/views/EntityFarmView.h"

namespace {

using Mode = EntityFarmView::Mode;

// The sample town as `./town play` starts it, headless, its HUD switch pressed through the pointer.
TEST(HudSampleTownTest, TheFarmModeSwitchEntersTheLastUpgradeModeAndReturnsToNormalWithBothSounds) {
    engine::AudioSystem& audio = engine::AudioSystem::Main();
    engine::Input::Reset();
    // The daily window opens by itself two seconds in; it takes its reward at once and leaves the HUD free.
    testsupport::DailyTakenOnOpen dailyTaken;
    testsupport::TownWorld world(11);
    engine::FrameStages::Install(world.Runtime());
    ASSERT_TRUE(world.Start());
    for (int i = 0; i < 10; ++i)
        world.Frame();
    engine::Object* button = world.Runtime().Find("GUI/HUD/Farm Mode/Switch");
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(EntityFarmView::CurrentMode(), Mode::Normal);
    const Mode last = EntityFarmView::LastUpgradeMode();

    // The point is worked out again on each press, so a button that has moved is still hit.
    auto press = [&] {
        const engine::Vector2 at = engine::RectTransformUtility::ScreenRect(
                                       *button->GetComponent<engine::RectTransform>(), GUIManager::Camera())
                                       .Center();
        // Cleared before the pointer goes down, so sounds from startup or the earlier press stay
        // out of the result.
        audio.ClearRecord();
        engine::Input::PressAt(at);
        world.Frame();
        engine::Input::ReleaseAt(at);
        world.Frame();
        std::vector<std::string> heard;
        // A match at position 0 is a prefix test: "switch_on" is kept, while other sounds played
        // in these two frames are dropped.
        for (const auto& record : audio.Played())
            if (record.item.rfind("switch_", 0) == 0) heard.push_back(record.item);
        return heard;
    };
    EXPECT_EQ(press(), std::vector<std::string>{"switch_on"});
    EXPECT_EQ(EntityFarmView::CurrentMode(), last);
    EXPECT_EQ(press(), std::vector<std::string>{"switch_off"});
    EXPECT_EQ(EntityFarmView::CurrentMode(), Mode::Normal);
    engine::Input::Reset();
}

}  // namespace
