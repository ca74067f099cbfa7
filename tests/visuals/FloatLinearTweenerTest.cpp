#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "visuals/FloatLinearTweener.h"

namespace {

class FloatLinearTweenerTest : public ::testing::Test {
protected:
    FloatLinearTweenerTest() {
        tween = engine::Object::Create("Tween")->AddComponent<FloatLinearTweener>();
        tween->Set(
            0.0f, 0.0f, 1.0f, 2.0f, 4.0f, [this](float v) { values.push_back(v); },
            [this](bool forward) { finished.push_back(forward); });
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Step(0.1f);
    }

    engine::Runtime runtime;
    FloatLinearTweener* tween = nullptr;
    std::vector<float> values;
    std::vector<bool> finished;
};

void ExpectValues(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5f) << "value " << i;
}

TEST_F(FloatLinearTweenerTest, SetOnlyStoresAndAPlayMovesFrameByFrameClampedAtTheTargetThenFinishesOnce) {
    EXPECT_TRUE(values.empty());
    EXPECT_TRUE(tween->Done());
    tween->PlayForward();
    EXPECT_FALSE(tween->Done());
    Frames(7);
    ExpectValues(values, {0.2f, 0.4f, 0.6f, 0.8f, 1.0f});
    EXPECT_EQ(finished, (std::vector<bool>{true}));
    EXPECT_TRUE(tween->Done());
    tween->PlayReverse();
    Frames(4);
    ExpectValues(values, {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.6f, 0.2f, 0.0f});
    EXPECT_EQ(finished, (std::vector<bool>{true, false}));
}

TEST_F(FloatLinearTweenerTest, AValueAlreadyAtItsTargetArrivesAtTheEndOfTheFrameOfTheRequest) {
    tween->value = 1.0f;
    tween->PlayForward();
    Frames(1);
    ExpectValues(values, {1.0f});
    EXPECT_EQ(finished, (std::vector<bool>{true}));
}

TEST_F(FloatLinearTweenerTest, APlayDuringARunOnlyTurnsItAndTheFinishReportsTheDirectionInForce) {
    tween->PlayForward();
    Frames(2);
    tween->PlayReverse();
    Frames(3);
    ExpectValues(values, {0.2f, 0.4f, 0.0f});
    EXPECT_EQ(finished, (std::vector<bool>{false}));
}

TEST_F(FloatLinearTweenerTest, ResetToBeginningStopsWithoutAFinishAndAppliesTheStart) {
    tween->value = 0.5f;
    tween->PlayForward();
    Frames(1);
    tween->ResetToBeginning();
    Frames(3);
    ExpectValues(values, {0.7f, 0.0f});
    EXPECT_TRUE(finished.empty());
    tween->SetToFinished();
    ExpectValues(values, {0.7f, 0.0f, 1.0f});
    EXPECT_TRUE(tween->Direction());
}

TEST_F(FloatLinearTweenerTest, ARunNeedsAnActiveObjectAndADeactivatedRunOnlyTurnsUntilItIsReset) {
    tween->forwardSpeed = 0.0f;
    tween->PlayForward();
    Frames(3);
    ExpectValues(values, {0.0f, 0.0f, 0.0f});  // speed 0 never arrives
    tween->Owner().SetActive(false);
    tween->PlayReverse();
    EXPECT_FALSE(tween->Direction());
    tween->Owner().SetActive(true);
    tween->PlayForward();
    Frames(3);
    EXPECT_EQ(values.size(), 3u) << "the ended run is not replaced by a play request";
    tween->ResetToBeginning();
    tween->forwardSpeed = 2.0f;
    tween->PlayForward();
    Frames(1);
    EXPECT_NEAR(values.back(), 0.2f, 1e-5f);

    values.clear();
    tween->Owner().SetActive(false);
    tween->ResetToBeginning();
    tween->PlayForward();
    Frames(3);
    ExpectValues(values, {0.0f});  // an inactive object starts no run
    EXPECT_TRUE(tween->Direction());
}

}  // namespace
