/*
 * Checks how the camera chooses the target frame rate: the highest while touched, then after a
 * release a hold, a middle rate and a slow fall to the lowest. A fixed rate from the preferences
 * or a block on the interface overrides that course. Press, Release and Seconds step the clock
 * frame by frame, so the checks read the rate at known moments.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/io/MemoryPreferenceStore.h"
#include "engine/time/FrameTime.h"
#include "tests/engine/UiTest.h"
#include "world/GameCamera.h"

namespace {

using R = GameCamera::Restrictions;

// The camera's rates as the scene sets them, on a clock stepped a tenth of a second a frame.
class GameCameraFrameRateTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        camera = NewCamera();
    }
    // The restrictions are static, and clearing the map alone would leave the folded value in
    // force until the next recomputation.
    void TearDown() override {
        GameCamera::MapRestrictions.clear();
        GameCamera::UpdateRestrictions();
        UiTest::TearDown();
    }

    GameCamera* NewCamera() {
        auto* made = engine::Object::Create("Camera")->AddComponent<GameCamera>();
        made->FPS_Max = 60;
        made->FPS_Mid = 45;
        made->FPS_Min = 30;
        return made;
    }
    static int Rate() { return engine::FrameTime::Current().TargetFrameRate(); }
    // The hundredth taken off absorbs rounding in the running sum: 0.4 runs at 0, 0.1, 0.2 and
    // 0.3, four frames, and no fifth.
    void Seconds(float seconds) {
        for (float t = 0.0f; t < seconds - 0.01f; t += 0.1f)
            Frame(0.1f);
    }
    void Press() {
        engine::Input::PressAt({10, 10});
        Frame(0.1f);
    }
    void Release() {
        engine::Input::ReleaseAt({10, 10});
        Frame(0.1f);
    }

    engine::MemoryPreferenceStore preferences;
    // Declared after the store it is given, so it is destroyed first and never outlives it.
    engine::PreferenceScope usePreferences{preferences};
    GameCamera* camera = nullptr;
};

TEST_F(GameCameraFrameRateTest, AfterAReleaseTheRateHoldsThenStepsToTheMiddleThenGlidesToTheLowest) {
    EXPECT_EQ(Rate(), 60) << "a new camera starts at the highest rate";
    Press();
    Release();
    // Times count from the end of Release: still 60 at 1.8 s and 45 at 2.2 s, so the step lies
    // between them.
    Seconds(1.8f);
    EXPECT_EQ(Rate(), 60);
    Seconds(0.4f);
    EXPECT_EQ(Rate(), 45);
    Seconds(9.6f);  // 11.8 s after the release
    EXPECT_EQ(Rate(), 45);
    int previous = Rate();
    int steps = 0;
    for (int frame = 0; frame < 48; ++frame) {  // to 16.6 s
        Frame(0.1f);
        EXPECT_LE(Rate(), previous);
        steps += Rate() < previous ? 1 : 0;
        previous = Rate();
    }
    EXPECT_GT(Rate(), 30) << "about five seconds of glide";
    EXPECT_GT(steps, 5) << "it glides rather than jumps";
    Seconds(1.0f);
    EXPECT_EQ(Rate(), 30);
    // The setting stays -1, dynamic; only the rate in force has fallen.
    EXPECT_EQ(camera->TargetFPS(), -1);
}

TEST_F(GameCameraFrameRateTest, APressAtAnyMomentReturnsToTheHighestRateUntilTheNextRelease) {
    // One press falls in the hold, one on the middle rate and one during the glide.
    for (float pressAfter : {1.0f, 5.0f, 14.0f}) {
        SCOPED_TRACE(pressAfter);
        Press();
        Release();
        Seconds(pressAfter);
        Press();
        EXPECT_EQ(Rate(), 60);
        Seconds(20.0f);
        EXPECT_EQ(Rate(), 60) << "held, nothing glides";
        Release();
        Seconds(2.2f);
        EXPECT_EQ(Rate(), 45) << "the next release starts over";
    }
}

TEST_F(GameCameraFrameRateTest, AFixedRateIsStoredAndHoldsThroughPressesAndTheDynamicRateReturnsAtOnce) {
    camera->TargetFPS(30);
    EXPECT_EQ(preferences.GetInt("fps"), 30);
    EXPECT_EQ(Rate(), 30);
    EXPECT_FALSE(camera->IsFPSDynamic());
    Press();
    EXPECT_EQ(Rate(), 30);
    Release();
    Seconds(20.0f);
    EXPECT_EQ(Rate(), 30);
    camera->TargetFPS(-1);
    EXPECT_EQ(preferences.GetInt("fps"), -1);
    EXPECT_EQ(Rate(), 60);
}

TEST_F(GameCameraFrameRateTest, ANewCameraTakesTheStoredRateAndWritesItBack) {
    preferences.SetInt("fps", 24);
    GameCamera* second = NewCamera();
    EXPECT_EQ(second->TargetFPS(), 24);
    EXPECT_EQ(Rate(), 24);
    preferences.DeleteKey("fps");
    GameCamera* third = NewCamera();
    EXPECT_EQ(third->TargetFPS(), -1);
    EXPECT_EQ(preferences.GetInt("fps", 0), -1) << "an absent preference is written as dynamic";
    EXPECT_EQ(Rate(), 60);
}

TEST_F(GameCameraFrameRateTest, ARestrictedInterfaceHoldsTheHighestRateAndLiftingItStartsNoGlide) {
    engine::Object* tutorial = engine::Object::Create("Tutorial");
    Press();
    Release();
    Seconds(3.0f);
    ASSERT_EQ(Rate(), 45);
    GameCamera::Block(tutorial, R::UI);
    EXPECT_EQ(Rate(), 60) << "the glide stops at once";
    Press();
    Release();
    Seconds(20.0f);
    EXPECT_EQ(Rate(), 60);
    // The release came while the interface was blocked and started no glide, so there is nothing
    // to resume when the block goes.
    GameCamera::Unblock(tutorial);
    Seconds(20.0f);
    EXPECT_EQ(Rate(), 60);
}

}  // namespace
