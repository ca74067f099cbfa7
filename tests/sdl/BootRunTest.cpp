#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "tests/support/GameProcess.h"

// The game itself, headless: it starts on the loading screen of its boot scene, and --scene starts a scene directly.
namespace {

class BootRunTest : public testsupport::GameProcessTest {
protected:
    // What the run prints: its summary line.
    std::string Play(const std::string& arguments) {
        const std::string command = "TOWN_DATA_DIR='" + data_.string() + "' SDL_AUDIODRIVER=dummy '" + TOWN_GAME_PATH +
                                    "' --headless " + arguments + " 2>/dev/null";
        std::string text;
        if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
                text.append(buffer, n);
            EXPECT_EQ(::pclose(pipe), 0) << command;
        }
        return text;
    }
};

// In its first frame the boot scene only asks for the town, so no profile is there to speak of; started directly,
// the town's player is there from the first frame.
TEST_F(BootRunTest, TheGameStartsInTheBootSceneAndTheSceneOptionStartsTheTownDirectly) {
    EXPECT_TRUE(std::regex_match(Play("--frames 1"), std::regex("ran 1 frames in [0-9.]+ ms\n")));
    EXPECT_TRUE(std::regex_search(Play("--frames 1 --scene main"), std::regex("ran 1 frames in [0-9.]+ ms; profile ")));
}

TEST_F(BootRunTest, SixHundredFramesGoThroughTheBootSceneToTheTownAndItsQuitSave) {
    EXPECT_TRUE(
        std::regex_match(Play("--frames 600"), std::regex("ran 600 frames in [0-9.]+ ms; profile new, quit save written\n")));
    EXPECT_TRUE(Saved());
    EXPECT_TRUE(std::regex_match(Play("--frames 60 --scene main"),
                                 std::regex("ran 60 frames in [0-9.]+ ms; profile loaded from slot 0, quit save written\n")));
}

}  // namespace
