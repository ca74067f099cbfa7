/*
 * Checks the component that keeps feeding random values to an animator and fires a switch at
 * intervals. Scripted numbers replace the random source, so both the values and the lengths of the
 * waits are known in advance. Each test adds the animator first and the feeder second, then runs
 * the clock to just before or just after an expected step and reads the animator's parameter and
 * state.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Random.h"
#include "tests/support/AnimatorRig.h"
#include "visuals/RandomAnimator.h"

namespace {

class RandomAnimatorTest : public ::testing::Test {
protected:
    // The numbers are used in pairs, a value for the animator and then the spread of the wait
    // after it: 0.3 with 0.5, 0.7 with 0.5, 0.9 with 0.0.
    RandomAnimatorTest() { random.QueueFloats({0.3f, 0.5f, 0.7f, 0.5f, 0.9f, 0.0f}); }

    // The first wait is 2 × (1 + 0.5) = 3 s, the second 2 × (0.85 + 0.3 × 0.5) = 2 s.
    void Until(float seconds) {
        // The argument is a point on the runtime's clock, not a duration. The small margin stops
        // rounding in the summed 0.1 s steps from adding an extra frame.
        while (runtime.Time().Time() < seconds - 1e-4f)
            runtime.Step(0.1f);
    }
    float Random() { return animator->GetFloat("random"); }

    engine::Runtime runtime;
    engine::ScriptedRandom random;
    // Declared after random, so the scope ends before the source it refers to is destroyed.
    engine::RandomScope randomScope{random};
    engine::LogCapture log;
    engine::Object* sleeper = engine::Object::Create("Sleeper");
    engine::Animator* animator = nullptr;
};

TEST_F(RandomAnimatorTest, FeedsANewDrawAtEveryStepAndFiresTheSwitchFromTheSecondOn) {
    animator = testsupport::AddRigAnimator(*sleeper);
    auto* feeder = sleeper->AddComponent<RandomAnimator>();
    EXPECT_EQ(feeder->animator.Get(), animator);
    EXPECT_TRUE(feeder->gotSwitch);
    EXPECT_FLOAT_EQ(Random(), 0.3f) << "the first draw at creation";

    Until(2.8f);
    // The first step is due at 3 s and the second at 3 + 2 = 5 s, so the checks stand 0.2 or 0.3 s
    // to either side.
    EXPECT_FLOAT_EQ(Random(), 0.3f);
    EXPECT_TRUE(animator->CurrentState(0).IsName("Idle")) << "no switch with the first draw";
    Until(3.2f);
    EXPECT_FLOAT_EQ(Random(), 0.7f);
    EXPECT_TRUE(animator->CurrentState(0).IsName("Wave")) << "the switch fired";
    Until(4.8f);
    EXPECT_FLOAT_EQ(Random(), 0.7f);
    Until(5.3f);
    EXPECT_FLOAT_EQ(Random(), 0.9f);
    for (const auto& draw : random.FloatDraws()) {
        EXPECT_EQ(draw.a, 0.0f);
        EXPECT_EQ(draw.b, 1.0f);
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(RandomAnimatorTest, WithoutASwitchOnlyTheDrawsGoOn) {
    animator = testsupport::AddRigAnimator(*sleeper, false);
    auto* feeder = sleeper->AddComponent<RandomAnimator>();
    EXPECT_FALSE(feeder->gotSwitch);
    // The same time at which the rig with a switch changes to Wave.
    Until(3.2f);
    EXPECT_FLOAT_EQ(Random(), 0.7f);
    EXPECT_TRUE(animator->CurrentState(0).IsName("Idle"));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(RandomAnimatorTest, AfterADeactivationItStaysStill) {
    animator = testsupport::AddRigAnimator(*sleeper);
    sleeper->AddComponent<RandomAnimator>();
    Until(1.0f);
    sleeper->SetActive(false);
    sleeper->SetActive(true);
    // Deactivating at 1 s cuts the first wait short and activating does not start it again; by 8 s
    // two more steps would have drawn numbers.
    const size_t draws = random.FloatDraws().size();
    Until(8.0f);
    EXPECT_EQ(random.FloatDraws().size(), draws);
    EXPECT_TRUE(animator->CurrentState(0).IsName("Idle"));
}

TEST_F(RandomAnimatorTest, AnIntervalSetByCodeTimesTheNextWait) {
    animator = testsupport::AddRigAnimator(*sleeper);
    auto* feeder = sleeper->AddComponent<RandomAnimator>();
    feeder->TriggerInterval(1.0f);
    // An interval of 1 does not take hold, and 2 is still what is read back.
    EXPECT_FLOAT_EQ(feeder->TriggerInterval(), 2.0f);
    Until(3.2f);
    feeder->TriggerInterval(10.0f);
    Until(5.3f);
    EXPECT_FLOAT_EQ(Random(), 0.9f) << "the wait under way keeps its 2 s";
    // The wait from 5 s lasts 8.5 s, so the next step falls at 13.5 s, between these two checks.
    Until(13.3f);
    EXPECT_FLOAT_EQ(Random(), 0.9f) << "the next is 10 × (0.85 + 0.3 × 0) s long";
    Until(13.7f);
    // The six queued numbers are used up by now, and the draw after them comes out as 0.
    EXPECT_FLOAT_EQ(Random(), 0.0f);
}

}  // namespace
