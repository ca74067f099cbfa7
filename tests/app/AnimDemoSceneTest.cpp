/*
 * Plays the anim scene for 240 frames of 1/60 second, four simulated seconds, and watches it from
 * outside. The loop gathers the button's extreme scales and a few flags, and the expectations
 * judge these afterwards, so no check depends on the exact frame in which something happens. The
 * resource scope opens first because the scene is read through it.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/DemoPanel.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/platform/FrameStages.h"
#include "engine/reflect/SceneManager.h"

using namespace engine;

namespace {

// The animation demo runs for a few seconds without a line and every part of it moves.
TEST(AnimDemoSceneTest, EveryPartOfTheDemoMoves) {
    ResourceLoader resources{TOWN_CONTENT_DIR};
    ResourceScope scope{resources};
    LogCapture log;
    Runtime runtime;
    FrameStages::Install(runtime);
    SceneManager scenes(runtime);
    ASSERT_TRUE(scenes.Load("anim"));

    Object* button = runtime.Find("Button");
    Object* lamp = runtime.Find("Stage/Lamp");
    auto* figure = runtime.Find("Figure")->GetComponent<Animator>();
    ASSERT_TRUE(button && lamp && figure);
    // Both start on the failing side of their limits, 10 above 0.52 and 0 below 0.58, so scales
    // that never get there fail the test.
    float smallest = 10.0f, largest = 0.0f;
    bool lampOn = false, lampOff = false, jumped = false;
    size_t bursts = 0;
    for (int frame = 0; frame < 240; ++frame) {
        runtime.Step(1.0f / 60.0f);
        const float scale = button->GetTransform().LocalScale().x;
        smallest = std::min(smallest, scale);
        largest = std::max(largest, scale);
        (lamp->ActiveSelf() ? lampOn : lampOff) = true;
        // Once set, the flag stays set, so a jump that ends before the last frame still counts.
        jumped = jumped || figure->CurrentState(0).IsName("Jump");
        bursts = std::max(bursts, SpawnPool::Find("particles")->Spawned().size());
    }
    EXPECT_LT(smallest, 0.52f);
    EXPECT_GT(largest, 0.58f);
    EXPECT_TRUE(lampOn && lampOff);
    EXPECT_TRUE(jumped);
    EXPECT_GE(bursts, 1u);
    EXPECT_GE(runtime.Find("Panel")->GetComponent<DemoPanel>()->Finished(), 4);
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

}  // namespace
