#include <gtest/gtest.h>

#include <string>

#include "engine/app/App.h"
#include "engine/reflect/StartupHooks.h"
#include "engine/ui/Text.h"
#include "gui/StringLocale.h"
#include "player/Player.h"
#include "scripting/tutorial/Tutorial.h"
#include "scripting/tutorial/UITutorialInterface.h"
#include "tests/player/PlayerFixture.h"

namespace {

// The shipped game run headless from its boot scene with a fresh profile, as `./town play --headless` runs it. The
// run's closing note, asked while its last scene still stands, tells whether the first tutorial plays and what its
// window says.
class FirstStepsRunTest : public PlayerFixture {
protected:
    FirstStepsRunTest() { runtime.reset(); }
    ~FirstStepsRunTest() override { engine::App::SetSummaryNote(&Player::RunSummary); }

    static std::string WhatTheTutorialSays() {
        bool playing = false;
        for (const auto& tutorial : Tutorial::Existing()) {
            if (tutorial && tutorial->SavegameKey == "first_steps") playing = tutorial->IsPlaying();
        }
        const UITutorialInterface* window = UITutorialInterface::instance.Get();
        std::string note = playing ? "first_steps playing" : "first_steps not playing";
        note += UITutorialInterface::IsOpen() ? ", window open" : ", window closed";
        if (window && window->text) note += ": " + window->text->GetText();
        return note;
    }

    std::string Run(long frames) {
        engine::StartupHooks::Global().RunOnce();
        engine::App::SetSummaryNote(&WhatTheTutorialSays);
        engine::App::Options options;
        options.headless = true;
        options.frames = frames;
        options.scene = "scenes/boot.json";
        const engine::App::Result result = engine::App().Run(options);
        EXPECT_EQ(result.exitCode, 0);
        return result.note;
    }
};

TEST_F(FirstStepsRunTest, AFreshProfileBeginsFirstStepsAfterTheFirstLoadWithTheWelcomeInTheWindow) {
    const std::string note = Run(600);
    const std::string welcome = StringLocale("tutorial_welcome").Text().value_or("");
    ASSERT_FALSE(welcome.empty());
    EXPECT_EQ(note, "first_steps playing, window open: " + welcome);
}

}  // namespace
