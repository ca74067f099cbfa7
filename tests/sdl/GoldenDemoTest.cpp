/*
 * Renders the demo scene in a helper that owns the whole engine setup, then compares the returned
 * image with a stored picture.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/platform/FrameStages.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "tests/support/GoldenPicture.h"

using namespace engine;

namespace {

constexpr int kWidth = 360, kHeight = 640;
const std::string kGolden = TOWN_FIXTURES_DIR "/render/golden_demo.png";

// The interface toolkit's demo scene after two frames, drawn by the software renderer at half the phone's size.
Image RenderDemo() {
    ResourceLoader content{TOWN_CONTENT_DIR};
    ResourceScope scope{content};
    Screen::SetSize(kWidth, kHeight);
    Input::Reset();
    Runtime runtime;
    SceneDrawer drawer;
    DrawList list;
    FrameStages::Install(runtime, &drawer, &list);
    SceneLoader loader;
    // Has to exist before the scene loads, so that errors logged during loading are captured too.
    LogCapture log;
    // The fatal ASSERT macros return without a value and would not compile in a function returning
    // an Image, so failures here are recorded and the run continues.
    EXPECT_FALSE(loader.LoadScene("scenes/demo.json").empty());
    runtime.Step(1.0f / 60.0f);
    runtime.Step(1.0f / 60.0f);
    EXPECT_TRUE(log.Errors().empty());
    // Taken while the runtime, the drawer and the list are still alive; only the image leaves the
    // function.
    Image shot = ShootOffscreen(list, kWidth, kHeight);
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    return shot;
}

}  // namespace

TEST(GoldenDemoTest, TheDemoSceneMatchesTheCommittedPicture) {
    Image shot = RenderDemo();
    ASSERT_EQ(shot.Width(), kWidth);
    ExpectMatchesGolden(shot, kGolden, "golden_demo");
}
