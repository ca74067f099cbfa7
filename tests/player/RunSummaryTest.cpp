/*
 * Runs the game headless for 12 frames on prepared save slots and matches its summary line against
 * the expected note. For each case the preference store and the shared state are emptied first,
 * then the case fills the slots, then one run loads them and reports how that went and whether the
 * save at quit was written.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "PlayerFixture.h"
#include "engine/app/App.h"

namespace {

// The shipped game run headless, the way `./town play --headless --frames N` runs it: its summary line says
// how the own profile went.
class RunSummaryTest : public PlayerFixture {
protected:
    // The run makes its own frame driver.
    RunSummaryTest() { runtime.reset(); }

    std::string RunGame() {
        engine::App::Options options;
        options.headless = true;
        options.frames = 12;
        const engine::App::Result result = engine::App().Run(options);
        EXPECT_EQ(result.exitCode, 0);
        return engine::App::Summary(result);
    }
};

TEST_F(RunSummaryTest, TheSummaryLineSaysHowTheProfileWentAndWhetherTheQuitSaveWasWritten) {
    struct Case {
        const char* what;
        std::function<void()> slots;
        std::string note;
    };
    const Case cases[] = {
        {"new", [] {}, "profile new, quit save written"},
        {"loaded", [&] { StoreProfile(0, Profile("4", "a")); }, "profile loaded from slot 0, quit save written"},
        {"from a backup",
         [&] {
             prefs.SetString("data_0", "@@@");
             StoreProfile(1, Profile("4", "a"));
         },
         "profile loaded from slot 1, quit save written"},
        {"reset",
         [&] {
             // An empty text is not a missing key: it loads as a reset profile, where a store
             // without slots gives a new one.
             for (int slot : {0, 1, 2})
                 prefs.SetString(Player::SlotKey(slot), "");
         },
         "profile reset, quit save written"},
        {"failed", [&] { prefs.SetString("data_0", "@@@"); }, "profile failed, saves refused, no quit save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.DeleteAll();
        ResetShared();
        c.slots();
        const std::string line = RunGame();
        // The whole line has to match, so extra text fails; only the time may vary, with exactly
        // one decimal.
        EXPECT_TRUE(std::regex_match(line, std::regex("ran 12 frames in [0-9]+\\.[0-9] ms; " + c.note))) << line;
    }
}

}  // namespace
