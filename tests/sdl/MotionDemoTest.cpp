/*
 * Plays the motion scene frame by frame and checks it in three ways: the state of its objects at
 * chosen moments, the trail that a simulated swipe leaves, and a committed picture. Each test gets
 * a new fixture that loads the scene again, so frame counts start from zero in each and add up
 * within it. The moments are picked to fall between the scene's delays, so changing a count or a
 * delay can move a check to the wrong side of an event.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/platform/FrameStages.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/time/Random.h"
#include "tests/support/DemoScene.h"
#include "visuals/MobPrefabPool.h"
#include "visuals/ObjectParticle.h"
#include "visuals/PrefabSpawner.h"
#include "world/GameCamera.h"

using namespace engine;

namespace {

const std::string kGolden = TOWN_FIXTURES_DIR "/render/golden_motion.png";

// The motion demo (`./town play --scene motion`), stepped at 60 frames a second with a seeded random source and
// drawn by the software renderer at half the phone's size.
class MotionDemoTest : public testsupport::DemoScene {
protected:
    MotionDemoTest() : DemoScene(23) { Load("motion"); }
    Object* Find(const std::string& path) const { return runtime.Find(path); }
};

TEST_F(MotionDemoTest, EverythingMovesAsAuthoredAndComesToRest) {
    Frames(1);
    ASSERT_NE(Find("Pop"), nullptr);
    EXPECT_LT(Find("Pop")->GetTransform().LocalScale().x, 1.0f) << "the pop starts small";
    auto* slot = Find("GUI/Panel/Slot")->GetComponent<MobPrefabPool>();
    ASSERT_NE(slot, nullptr);
    auto* spawner = Find("Spawner")->GetComponent<PrefabSpawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(slot->CurrentPrefab(), nullptr) << "the first showing waits a tenth of a second";
    EXPECT_EQ(spawner->instance.Get(), nullptr);

    // Eleven frames in all, about 0.18 s: past the slot's tenth of a second but still short of the
    // spawner's half second.
    Frames(10);
    Object* copy = slot->CurrentPrefab();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "baker");
    EXPECT_EQ(copy->Parent(), Find("GUI/Panel/Slot/Figure"));
    EXPECT_EQ(copy->Layer(), 5);
    EXPECT_TRUE(slot->mobAnimatorRoutine.IsRunning());

    Frames(30);  // past the spawner's half second
    Object* lantern = spawner->instance.Get();
    ASSERT_NE(lantern, nullptr);
    EXPECT_EQ(lantern->Parent(), Find("Spawner"));
    EXPECT_LT(lantern->GetTransform().LocalScale().x, 1.0f) << "popping";

    // Frame 241, about 4 s in, when the pops must have reached full size and the sparks have
    // landed.
    Frames(200);
    EXPECT_NEAR(lantern->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(Find("Pop")->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    // Every spark bounced to rest on the floor and left its sprite lying there.
    for (Object* spark : Find("Particles")->Children()) {
        SCOPED_TRACE(spark->Name());
        EXPECT_EQ(spark->GetComponent<ObjectParticle>(), nullptr);
        EXPECT_NEAR(spark->GetTransform().Position().y, -0.6f, 0.05f);
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(MotionDemoTest, ASwipeDrawsTheTrailAfterItsFirstSteps) {
    Frames(2);
    auto* trail = Find("Swipe Trail")->GetComponent<TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    int swipes = 0, presses = 0;
    GameCamera::OnSwipe.Subscribe([&] { ++swipes; });
    GameCamera::PreClick.Subscribe([&] { ++presses; });
    Input::PressAt({60, 300});
    // The press gets a frame of its own, so that it is seen before the pointer starts to move.
    Frames(1);
    for (int step = 1; step <= 20; ++step) {
        // Each step moves the pointer by 12 and -4, about 12.6 pixels. After 20 steps it is at 60
        // + 240 = 300 and 300 - 80 = 220, the very point of the release below, which therefore
        // adds no movement.
        Input::MoveTo({60.0f + 12.0f * static_cast<float>(step), 300.0f - 4.0f * static_cast<float>(step)});
        Frames(1);
    }
    EXPECT_EQ(presses, 1);
    // The bound is well under the 20 moves made, since the first steps need not count as a swipe
    // yet.
    EXPECT_GT(swipes, 10);
    EXPECT_GT(trail->PointCount(), 5u);
    Input::ReleaseAt({300, 220});
    Frames(1);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(MotionDemoTest, HalfASecondInMatchesTheCommittedPicture) {
    // 0.6 s in, just after the spawner's half second, so the lantern is caught while it is still
    // growing.
    Frames(36);
    Image shot = Shoot();
    ASSERT_EQ(shot.Width(), kWidth);
    ExpectMatchesGolden(shot, kGolden, "golden_motion");
}

}  // namespace
