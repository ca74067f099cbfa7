/*
 * Checks tweens that run an object's local scale through a list of stages: one that plays once and
 * a squash variant that loops. Begin multiplies the given scales by a base scale to get Stages,
 * and runtime.Step then samples a factor from 0 to 1 and blends the two stages around it. The
 * first step after Begin samples 0, so the expected values lag one step behind the time passed.
 * For the plain tween, the signs of the scale the object had before are carried into the result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "visuals/TweenScaleMulti.h"
#include "visuals/TweenScaleSquash.h"

namespace {

using engine::Vector3;

class TweenScaleMultiTest : public ::testing::Test {
protected:
    Vector3 Scale() const { return object->GetTransform().LocalScale(); }
    void ExpectScale(Vector3 want) const {
        const Vector3 got = Scale();
        EXPECT_NEAR(got.x, want.x, 1e-5f);
        EXPECT_NEAR(got.y, want.y, 1e-5f);
        EXPECT_NEAR(got.z, want.z, 1e-5f);
    }

    // Members are initialised in order of declaration, so the runtime has to stay above the
    // object, whose initialiser calls Create.
    engine::Runtime runtime;
    engine::Object* object = engine::Object::Create("Sprite");
};

TEST_F(TweenScaleMultiTest, TheStagesAreTheScalesTimesTheBaseSpreadEvenlyOverTheRun) {
    TweenScaleMulti* tween = TweenScaleMulti::Begin(*object, 1.0f, {2, 2, 1}, {{1, 1, 1}, {2, 1, 3}, {1, 1, 1}});
    ASSERT_TRUE(tween);
    EXPECT_EQ(tween->Stages, (std::vector<Vector3>{{2, 2, 1}, {4, 2, 3}, {2, 2, 1}}));
    // Three stages split the run into two halves, so factor 0.25 lies midway between the first
    // two: x = (2 + 4) / 2 = 3 and z = (1 + 3) / 2 = 2.
    const std::vector<Vector3> want = {{2, 2, 1}, {3, 2, 2}, {4, 2, 3}, {3, 2, 2}, {2, 2, 1}};
    for (size_t i = 0; i < want.size(); ++i) {
        runtime.Step(0.25f);  // the first step samples 0, then a quarter a frame
        SCOPED_TRACE(i);
        ExpectScale(want[i]);
    }
    EXPECT_FALSE(tween->Enabled()) << "a run to the end disables the tween";
    EXPECT_EQ(TweenScaleMulti::Begin(*object, 1.0f, {1, 1, 1}, {{1, 1, 1}}), tween) << "the tween is reused";
}

TEST_F(TweenScaleMultiTest, OneStageHoldsAndNoStagesStartNothing) {
    TweenScaleMulti::Begin(*object, 1.0f, {1, 1, 1}, {{1.5f, 1.5f, 1.5f}});
    for (int i = 0; i < 5; ++i) {
        runtime.Step(0.25f);
        ExpectScale({1.5f, 1.5f, 1.5f});
    }

    engine::Object* other = engine::Object::Create("Other");
    // An empty list gives null and leaves no component behind, as the GetComponent checks confirm.
    EXPECT_EQ(TweenScaleMulti::Begin(*other, 1.0f, {1, 1, 1}, {}), nullptr);
    EXPECT_EQ(TweenScaleSquash::Begin(*other, 1.0f, {1, 1, 1}, {}), nullptr);
    EXPECT_EQ(other->GetComponent<TweenScaleMulti>(), nullptr);
    EXPECT_EQ(other->GetComponent<TweenScaleSquash>(), nullptr);
}

TEST_F(TweenScaleMultiTest, AMirroredObjectStaysMirrored) {
    object->GetTransform().SetLocalScale({-1, 0, 1});
    TweenScaleMulti::Begin(*object, 1.0f, {1, 1, 1}, {{1, 1, 1}, {2, 2, 2}});
    runtime.Step(0.25f);
    ExpectScale({-1, 1, 1});  // a zero component counts as unmirrored
    runtime.Step(0.25f);
    // Factor 0.25 between 1 and 2 gives 1.25, and x takes the minus sign of the starting scale.
    ExpectScale({-1.25f, 1.25f, 1.25f});
    runtime.Step(0.25f);
    ExpectScale({-1.5f, 1.5f, 1.5f});
}

TEST_F(TweenScaleMultiTest, NoDurationAppliesTheEndAtOnceAndLeavesTheTweenOff) {
    for (float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        // Set again on each pass, since the squash half leaves x positive and the expected -6 =
        // -(2 * 3) needs a mirrored start.
        object->GetTransform().SetLocalScale({-1, 1, 1});
        TweenScaleMulti* multi = TweenScaleMulti::Begin(*object, duration, {2, 2, 2}, {{1, 1, 1}, {3, 3, 3}});
        ASSERT_TRUE(multi);
        ExpectScale({-6, 6, 6});
        EXPECT_FALSE(multi->Enabled());

        object->GetTransform().SetLocalScale({1, 1, 1});
        TweenScaleSquash* squash = TweenScaleSquash::Begin(*object, duration, {1, 1, 1}, {{1, 1, 1}, {0.5f, 2, 1}});
        ASSERT_TRUE(squash);
        ExpectScale({0.5f, 2, 1});
        EXPECT_FALSE(squash->Enabled());
        // A further frame shows that neither of the switched off tweens writes the scale again.
        runtime.Step(0.25f);
        ExpectScale({0.5f, 2, 1});
    }
}

TEST_F(TweenScaleMultiTest, StoppingASquashLetsTheCurrentCycleEndAndStopsThere) {
    TweenScaleSquash* squash = TweenScaleSquash::Begin(*object, 1.0f, {2, 2, 2}, {{1, 1, 1}, {3, 3, 3}});
    ASSERT_TRUE(squash);
    EXPECT_EQ(squash->Stages, (std::vector<Vector3>{{2, 2, 2}, {6, 6, 6}}));
    // Factors 0, 0.25, 0.5, 0.75, 1, then round again to 0.25 and 0.5.
    for (int i = 0; i < 7; ++i)
        runtime.Step(0.25f);
    ExpectScale({4, 4, 4});
    EXPECT_TRUE(squash->Enabled()) << "it loops";

    // Stop leaves the squash enabled and only ends the looping: factors 0.75 and 1 still follow,
    // giving 2 + 4 * 0.75 = 5 and then 6.
    TweenScaleSquash::Stop(*object);
    TweenScaleSquash::Stop(*engine::Object::Create("NoSquash"));  // nothing to stop
    runtime.Step(0.25f);
    ExpectScale({5, 5, 5});
    EXPECT_TRUE(squash->Enabled()) << "the cycle goes on";
    runtime.Step(0.25f);
    ExpectScale({6, 6, 6});
    EXPECT_FALSE(squash->Enabled()) << "and ends with itself";
    // Were it still looping, this step would go round to factor 0.25 and scale 3.
    runtime.Step(0.25f);
    ExpectScale({6, 6, 6});
}

}  // namespace
