#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Object.h"
#include "engine/image/Image.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "tests/support/DemoScene.h"
#include "tests/support/GoldenPicture.h"
#include "visuals/ShoreCreator.h"

// Last: the X11 header it brings defines macros (None, Status, True) that the game's headers use as names.
#include "tests/support/GameProcess.h"

using namespace engine;

namespace {

using namespace std::chrono_literals;

const std::string kGolden = TOWN_FIXTURES_DIR "/render/golden_shore.png";

// The shore demo, drawn by the software renderer at half the phone's size. Its scene reads every file as it loads,
// so the strip is made in the first frame's Start and nothing is still on its way later.
class ShoreDemoTest : public testsupport::DemoScene {
protected:
    ShoreDemoTest() {
        Load("shore", 3);
        ExpectNoErrors();
    }
};

TEST_F(ShoreDemoTest, TheWaterMakesItsStripRoundTheIslandAsTheSceneStarts) {
    Object* water = runtime.Find("Water");
    ASSERT_NE(water, nullptr);
    Object* strip = runtime.Find("Water/shore");
    ASSERT_NE(strip, nullptr);
    const auto* creator = water->GetComponent<ShoreCreator>();
    ASSERT_NE(creator->shoreLine.Get(), nullptr);
    EXPECT_EQ(&creator->shoreLine->Owner(), strip);
    const Mesh& mesh = *creator->shoreLine->SharedMesh();
    EXPECT_GT(mesh.Triangles(0).size(), 300u);
    EXPECT_FALSE(log.Contains("LINE")) << "the island's shore is one closed loop";
    // Once: later frames keep the same strip.
    Frames(5);
    EXPECT_EQ(runtime.Find("Water/shore"), strip);
    EXPECT_EQ(water->ChildCount(), 1u);
}

TEST_F(ShoreDemoTest, MatchesTheCommittedPicture) {
    ExpectMatchesGolden(Shoot(), kGolden, "golden_shore");
}

// `town_game --scene shore` on a virtual display, with the software renderer: its last frame is the same picture.
class ShoreWindowTest : public testsupport::WindowedRunTest {};

TEST_F(ShoreWindowTest, TheGameShowsTheIslandWithItsStripInAWindow) {
    const std::string shot = (DataFolder() / "shore.png").string();
    ::setenv("TOWN_SOFTWARE_RENDERER", "1", 1);
    const pid_t game = StartGame({"--scene", "shore", "--window", "360x640", "--frames", "30", "--screenshot", shot});
    ::unsetenv("TOWN_SOFTWARE_RENDERER");
    ASSERT_GT(game, 0);
    ASSERT_EQ(testsupport::Wait(game, 120s), 0);
    auto picture = Image::Load(shot);
    ASSERT_TRUE(picture);
    ExpectMatchesGolden(*picture, kGolden, "golden_shore_window");
}

}  // namespace
