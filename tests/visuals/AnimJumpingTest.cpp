/*
 * Checks the hop that AnimJumping gives a figure by stepping a runtime in frames of 0.1 s and
 * reading the figure's position after each one. Random waits come from a scripted source, so a
 * test queues the numbers first, then starts the routine or activates the object, then steps. The
 * recorded positions are reduced to the heights along one direction, which are compared with a
 * sine arc. The ranges asked of the random source are checked as well, since they set how long a
 * figure waits and rests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/time/Random.h"
#include "visuals/AnimJumping.h"
#include "visuals/BehaviourBase.h"
#include "visuals/Billboard.h"

namespace {

using engine::Vector3;

// The members are built in the order they are declared, so the runtime exists before the two
// objects are created, and the scope that refers to the scripted source is destroyed before that
// source.
class AnimJumpingTest : public ::testing::Test {
protected:
    static void ExpectNear(Vector3 got, Vector3 want) {
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
    }
    // The positions after each of `frames` frames of 0.1 s.
    std::vector<Vector3> Run(engine::Object& object, int frames) {
        std::vector<Vector3> seen;
        for (int i = 0; i < frames; ++i) {
            runtime.Step(0.1f);
            seen.push_back(object.GetTransform().LocalPosition());
        }
        return seen;
    }
    // The heights of the frames the object spent off the ground, in order.
    static std::vector<float> Flight(const std::vector<Vector3>& seen, Vector3 along) {
        // A height is the dot product with `along`, which equals the distance only while `along`
        // has length one. Frames at or below 1e-5 count as ground and are dropped, so the result
        // shows how many frames were flown but not when. Two flights come back joined in one list.
        std::vector<float> heights;
        for (Vector3 p : seen)
            if (Vector3::Dot(p, along) > 1e-5f) heights.push_back(Vector3::Dot(p, along));
        return heights;
    }

    engine::Runtime runtime;
    engine::ScriptedRandom random;
    engine::RandomScope randomScope{random};
    engine::Object* host = engine::Object::Create("Host");
    engine::Object* figure = engine::Object::Create("Figure");
};

TEST_F(AnimJumpingTest, AFlightAtATenthOfASecondAFrameTakesSevenFramesAndLandsWhereItTookOff) {
    // This answers the first draw, the wait before the jump, with the shortest value of its range
    // of 0.1 to 2. The 30 frames below last 3 s, well past that wait and the flight.
    random.QueueFloat(0.1f);
    figure->GetTransform().SetLocalScale({2, 2, 2});
    auto* behaviour = host->AddComponent<BehaviourBase>();
    engine::RoutineHandle jump = behaviour->StartRoutine(AnimJumping::JumpAnimation(figure, 0.8f, false));
    const std::vector<Vector3> seen = Run(*figure, 30);

    // t = 0 sits on the ground; t = 0.15 .. 0.9 are in the air; t = 1.05 is not flown.
    std::vector<float> want;
    // Phase moves 0.15 a frame and the height is 0.8 * sin(pi * phase). The third frame in the air
    // has phase 0.45 and stands at about 0.79, the sixth has phase 0.9 and stands at about 0.25,
    // far above the cutoff in Flight.
    for (int i = 1; i <= 6; ++i)
        want.push_back(0.8f * std::sin(std::numbers::pi_v<float> * 0.15f * static_cast<float>(i)));
    const std::vector<float> got = Flight(seen, Vector3::Up());
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-4f) << i;
    ExpectNear(seen.back(), Vector3::Zero());
    ExpectNear(figure->GetTransform().LocalScale(), {2, 2, 2});  // landed at the scale it had
    EXPECT_FALSE(jump.IsRunning()) << "a single jump ends";
    // One draw in total means that a single jump asks for its first wait and for no rest
    // afterwards.
    ASSERT_EQ(random.FloatDraws().size(), 1u);
    EXPECT_EQ(random.FloatDraws()[0].a, 0.1f);
    EXPECT_EQ(random.FloatDraws()[0].b, 2.0f);
}

TEST_F(AnimJumpingTest, ALoopRestsBetweenOneAndFourSecondsBetweenJumpsAndEndsWithItsTarget) {
    // The first number is the wait before the first jump, the second the rest after it. With these
    // short values two flights of six frames fit into the 5 s that are run.
    random.QueueFloats({0.1f, 1.0f});
    auto* behaviour = host->AddComponent<BehaviourBase>();
    engine::RoutineHandle jump =
        behaviour->StartRoutine(AnimJumping::JumpAnimation(figure, Vector3{0, 0, 1}, true, Vector3{3, 3, 3}));
    const std::vector<Vector3> seen = Run(*figure, 50);
    // The jump is given as a vector along z here, so the heights are read along z too. Six
    // airborne frames for each of two flights make 12.
    EXPECT_EQ(Flight(seen, {0, 0, 1}).size(), 12u) << "two flights";
    ASSERT_GE(random.FloatDraws().size(), 2u);
    EXPECT_EQ(random.FloatDraws()[1].a, 1.0f);
    EXPECT_EQ(random.FloatDraws()[1].b, 4.0f);
    EXPECT_TRUE(jump.IsRunning());

    // The target goes while the loop is running. The routine belongs to the host, which stays
    // alive, so it has to notice the loss itself; 45 frames are 4.5 s, longer than the 4 s a rest
    // can last.
    engine::DestroyNow(figure);
    for (int i = 0; i < 45; ++i)  // past the longest rest
        runtime.Step(0.1f);
    EXPECT_FALSE(jump.IsRunning());
}

TEST_F(AnimJumpingTest, ShownAgainItTakesBackItsScalePopsAndStartsANewLoop) {
    // The longest first wait keeps the figure from jumping during the half second stepped below,
    // so the scales read there come from the pop alone.
    random.QueueFloat(2.0f);
    // The scale is set while the figure is inactive, because the component takes its base scale
    // from what it finds when it is activated.
    figure->SetActive(false);
    figure->GetTransform().SetLocalScale({2, 2, 2});
    engine::Object* sprite = engine::Object::Create("Sprite", figure);
    sprite->AddComponent<Billboard>();
    auto* jumping = figure->AddComponent<AnimJumping>();
    figure->SetActive(true);
    EXPECT_EQ(jumping->TransformTarget.Get(), figure) << "found at creation";
    ExpectNear(jumping->baseScale, {2, 2, 2});
    ExpectNear(sprite->GetTransform().LocalScale(), {0.2f, 0.2f, 1});  // the standard pop, on the billboard
    EXPECT_EQ(random.FloatDraws().size(), 1u);

    // Five frames, 0.5 s, are enough for the pop to bring the sprite from 0.2 back to its full
    // scale.
    Run(*figure, 5);
    ExpectNear(sprite->GetTransform().LocalScale(), {1, 1, 1});
    // A scale other than the base one stands for a jump cut off in the middle. Showing the figure
    // again must bring back 2, 2, 2 and must not take 3, 1, 3 as the new base.
    figure->GetTransform().SetLocalScale({3, 1, 3});
    figure->SetActive(false);
    figure->SetActive(true);
    ExpectNear(figure->GetTransform().LocalScale(), {2, 2, 2});
    ExpectNear(sprite->GetTransform().LocalScale(), {0.2f, 0.2f, 1});
    ASSERT_EQ(random.FloatDraws().size(), 2u) << "a new loop, from its random wait";
    EXPECT_EQ(random.FloatDraws()[1].a, 0.1f);
}

// The jumper is turned 90 degrees about z, which carries its own up from (0, 1, 0) to (-1, 0, 0).
// The two cases therefore expect flights at right angles, and a jump along the wrong axis would
// leave Flight with no heights.
TEST_F(AnimJumpingTest, ItJumpsAlongItsOwnUpOrTheWorlds) {
    struct Case {
        bool local;
        Vector3 along;
    };
    for (const Case& c : {Case{true, {-1, 0, 0}}, Case{false, {0, 1, 0}}}) {
        SCOPED_TRACE(c.local);
        engine::Object* jumper = engine::Object::Create("Jumper");
        jumper->SetActive(false);
        jumper->GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, 0, 90));
        // The fields are filled in and the wait is queued before activation, since activation is
        // what starts the routine that reads them.
        auto* jumping = jumper->AddComponent<AnimJumping>();
        jumping->JumpHeight = 0.5f;
        jumping->JumpInLocalSpace = c.local;
        random.QueueFloat(0.1f);
        jumper->SetActive(true);
        const std::vector<float> heights = Flight(Run(*jumper, 20), c.along);
        ASSERT_EQ(heights.size(), 6u);
        // Index 2 is the third airborne frame, phase 0.45, so the height is 0.5 * 0.988, or about
        // 0.494.
        EXPECT_NEAR(heights[2], 0.5f * std::sin(std::numbers::pi_v<float> * 0.45f), 1e-4f);
        engine::DestroyNow(jumper);
    }
}

}  // namespace
