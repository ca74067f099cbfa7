#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/display/Screen.h"
#include "engine/io/ResourceLoader.h"
#include "engine/platform/FrameStages.h"
#include "engine/reflect/SceneManager.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "tests/support/GoldenPicture.h"

using namespace engine;

namespace {

constexpr int kWidth = 180, kHeight = 320;

// The animation demo after 100 fixed frames: the tween, clip, state machine, particle burst and timeline all stand
// at a set point, so the picture is the same every run.
Image DrawDemo() {
    ResourceLoader resources{TOWN_CONTENT_DIR};
    ResourceScope scope{resources};
    Screen::SetSize(kWidth, kHeight);
    Image shot;
    {
        Runtime runtime;
        SceneDrawer drawer;
        DrawList list;
        FrameStages::Install(runtime);
        SceneManager scenes(runtime);
        EXPECT_TRUE(scenes.Load("anim"));
        for (int i = 0; i < 100; ++i)
            runtime.Step(1.0f / 60.0f);
        drawer.Draw(runtime, list);
        shot = ShootOffscreen(list, kWidth, kHeight);
    }
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    return shot;
}

TEST(AnimDemoPictureTest, AFixedFrameOfTheDemoMatchesTheCommittedPicture) {
    const Image shot = DrawDemo();
    ASSERT_EQ(shot.Width(), kWidth);
    EXPECT_TRUE(DrawDemo() == shot);
    ExpectMatchesGolden(shot, TOWN_FIXTURES_DIR "/render/golden_anim.png", "golden_anim");
}

}  // namespace
