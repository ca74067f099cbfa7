#pragma once

#include <gtest/gtest.h>

#include "../../entities/TownFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameStages.h"
#include "gui/GUIManager.h"
#include "tests/support/DailyReward.h"

// The main scene's town with its settings, language and town-name windows, loaded and settled.
class SettingsWindowFixture : public TownFixture {
protected:
    SettingsWindowFixture() {
        engine::FrameStages::Install(*runtime);
        engine::Input::Reset();
        LoadMainScene();
        // The daily window opens by itself two seconds in and closes what is open; it has come and gone first.
        Frames(150);
    }
    ~SettingsWindowFixture() override { engine::Input::Reset(); }

    template <class W>
    static W& Window() {
        W* window = GUIManager::GetWindow<W>();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // Opens the window and lets its show clip run.
    template <class W>
    void Open() {
        ASSERT_TRUE(Window<W>().Open());
        Frames(30);
    }
    // A press, then the frames a close clip needs.
    void Press(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        button->Press();
        Frames(30);
    }

    testsupport::DailyTakenOnOpen dailyTaken;
};
