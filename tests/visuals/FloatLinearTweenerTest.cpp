/*
 * Steps a FloatLinearTweener through fixed 0.1 s frames and compares the exact values it applies
 * and the finishes it reports. The fixture's two callbacks append to values and finished, so a
 * test reads the whole history of a run and not just its end. PlayInUpdate covers the order inside
 * one frame, which stepping from outside cannot show. The remaining tests cover turning,
 * resetting, stopping and deactivating a run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "visuals/FloatLinearTweener.h"

namespace {

// Asks for plays during its Update and counts, in its LateUpdate, how many values the tween applied by then.
class PlayInUpdate : public engine::Behaviour {
public:
    FloatLinearTweener* tween = nullptr;
    std::vector<float>* values = nullptr;
    bool forwardThenReverse = false;
    int frames = 0;
    std::vector<size_t> seenLate;

protected:
    void Update() override {
        // Only the first Update asks; later frames just record, so any further value comes from
        // the run already started.
        if (frames++ != 0) return;
        tween->PlayForward();
        if (forwardThenReverse) tween->PlayReverse();
    }
    void LateUpdate() override { seenLate.push_back(values->size()); }
};

class FloatLinearTweenerTest : public ::testing::Test {
protected:
    FloatLinearTweenerTest() {
        tween = engine::Object::Create("Tween")->AddComponent<FloatLinearTweener>();
        // In a 0.1 s frame the value climbs by 2 * 0.1 = 0.2 and falls by 4 * 0.1 = 0.4, which
        // gives the sequences expected below.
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
    // The size check guards the indexing below. It leaves only this helper, so the calling test
    // goes on after a mismatch.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5f) << "value " << i;
}

TEST_F(FloatLinearTweenerTest, SetOnlyStoresAndAPlayMovesFrameByFrameClampedAtTheTargetThenFinishesOnce) {
    EXPECT_TRUE(values.empty());
    EXPECT_TRUE(tween->Done());
    tween->PlayForward();
    EXPECT_FALSE(tween->Done());
    // Five frames reach 1.0; the two spare ones would expose a repeated value or a second finish.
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
    // Writing the field applies nothing, so the single value recorded below comes from the play
    // itself.
    tween->value = 1.0f;
    tween->PlayForward();
    Frames(1);
    ExpectValues(values, {1.0f});
    EXPECT_EQ(finished, (std::vector<bool>{true}));
}

TEST_F(FloatLinearTweenerTest, TheFirstStepComesAtTheEndOfTheFrameOfTheRequestAfterEveryLateUpdate) {
    for (bool turnAtOnce : {false, true}) {
        SCOPED_TRACE(turnAtOnce ? "forward then reverse in one frame" : "forward");
        values.clear();
        // Ends the run left over from the previous pass. The reset also applies the start value,
        // so values has to be cleared again afterwards.
        tween->ResetToBeginning();
        tween->value = 0.5f;
        values.clear();
        auto* requester = engine::Object::Create("Requester")->AddComponent<PlayInUpdate>();
        requester->tween = tween;
        requester->values = &values;
        requester->forwardThenReverse = turnAtOnce;
        runtime.Step(0.1f);  // the requester starts and asks in its first Update
        // LateUpdate saw no value although one exists after the frame: the first step came later
        // than LateUpdate.
        EXPECT_EQ(requester->seenLate, (std::vector<size_t>{0}));
        ASSERT_EQ(values.size(), 1u) << "one step, in the frame of the request";
        // The frame's own delta moves the value, and a second request in the frame made no second run.
        EXPECT_NEAR(values[0], turnAtOnce ? 0.1f : 0.7f, 1e-5f);
        runtime.Step(0.1f);
        EXPECT_EQ(requester->seenLate.back(), 2u) << "later steps come in the frame's routine pass";
        EXPECT_EQ(values.size(), 2u) << "one step a frame";
        engine::Destroy(&requester->Owner());
    }
}

TEST_F(FloatLinearTweenerTest, APlayDuringARunOnlyTurnsItAndTheFinishReportsTheDirectionInForce) {
    tween->PlayForward();
    Frames(2);
    tween->PlayReverse();
    // The turn continues from 0.4, so one reverse step of 0.4 lands on the start. The two spare
    // frames must add nothing.
    Frames(3);
    ExpectValues(values, {0.2f, 0.4f, 0.0f});
    EXPECT_EQ(finished, (std::vector<bool>{false}));
}

TEST_F(FloatLinearTweenerTest, ResetToBeginningStopsWithoutAFinishAndAppliesTheStart) {
    tween->value = 0.5f;
    tween->PlayForward();
    Frames(1);
    tween->ResetToBeginning();
    // The run would have gone on to 0.9 and 1.0; after the reset the only new value is the start,
    // 0.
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
    // The direction changes even while the object is inactive, but no value is applied.
    tween->PlayReverse();
    EXPECT_FALSE(tween->Direction());
    tween->Owner().SetActive(true);
    tween->PlayForward();
    Frames(3);
    EXPECT_EQ(values.size(), 3u) << "the ended run is not replaced by a play request";
    // Clears the ended run, so the next play can start a new one. It applies 0, from which one
    // frame gives 0.2.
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

TEST_F(FloatLinearTweenerTest, ADeactivatedRunEndsSilentlyAndStaysUnfinishedUntilStopped) {
    tween->PlayForward();
    Frames(2);
    tween->Owner().SetActive(false);
    Frames(1);
    tween->Owner().SetActive(true);
    Frames(5);
    ExpectValues(values, {0.2f, 0.4f});
    EXPECT_TRUE(finished.empty());
    EXPECT_FALSE(tween->Done()) << "no run, yet not at rest";

    // Stop leaves the value at 0.4, so the next play resumes there and needs three frames to reach
    // 1.0.
    tween->Stop();
    EXPECT_TRUE(tween->Done());
    tween->PlayForward();
    Frames(3);
    ExpectValues(values, {0.2f, 0.4f, 0.6f, 0.8f, 1.0f});
    EXPECT_EQ(finished, (std::vector<bool>{true}));
}

}  // namespace
