/*
 * Checks tweens of position, scale and alpha: play styles, direction changes, delay, time scale,
 * pausing, restarting and finish callbacks. Tests add a one-second move from 0 to 4 to the
 * fixture's object, or start a tween with Begin, then step frames of a quarter second. Such a
 * frame moves x by 1, so a run reads as a row of whole numbers. A tween's first frame after being
 * switched on applies its current value without advancing, which is why a full run takes five
 * frames and not four.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/TweenAlpha.h"
#include "engine/anim/TweenPosition.h"
#include "engine/anim/TweenScale.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

std::string Name(Tween::Direction d) {
    return d == Tween::Direction::Forward ? "forward" : "reverse";
}

class TweenTest : public ::testing::Test {
protected:
    Runtime runtime;
    Object* object = Object::Create("Button");

    // A one-second move from x = 0 to x = 4, driven in quarter-second frames.
    TweenPosition* Move() {
        auto* t = object->AddComponent<TweenPosition>();
        t->from = {0, 0, 0};
        t->to = {4, 0, 0};
        t->SetDuration(1.0f);
        return t;
    }
    float X() const { return object->GetTransform().LocalPosition().x; }
    // Records x after each frame. Steps of 0.25 and their sums are exact in binary floating point,
    // so the lists can be compared for equality without a tolerance.
    std::vector<float> Xs(int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            runtime.Step(0.25f);
            out.push_back(X());
        }
        return out;
    }
};

TEST_F(TweenTest, OnceReachesItsEndInTheFrameItsTimeEndsAndCallsItsCallbacks) {
    TweenPosition* t = Move();
    std::vector<std::string> calls;
    t->AddOneShotOnFinished([&](Tween&, Tween::Direction d) { calls.push_back("once " + Name(d)); });
    t->AddOnFinished([&](Tween&, Tween::Direction d) { calls.push_back("lasting " + Name(d)); });

    // The first frame only samples; then a quarter a frame.
    EXPECT_EQ(Xs(4), (std::vector<float>{0, 1, 2, 3}));
    EXPECT_TRUE(calls.empty());
    // The fifth frame brings the time to 4 * 0.25 = 1.0. The end value, the switching off and the
    // callbacks belong to that same frame.
    EXPECT_EQ(Xs(1), std::vector<float>{4});
    EXPECT_FALSE(t->Enabled());
    EXPECT_EQ(calls, (std::vector<std::string>{"once forward", "lasting forward"}));

    // Playing again switches the finished tween back on, and its first frame shows 4 once more
    // before it moves.
    t->PlayReverse();
    EXPECT_EQ(Xs(5), (std::vector<float>{4, 3, 2, 1, 0}));
    // The one-shot callback was used up by the first finish, so the reverse run calls just the
    // lasting one.
    EXPECT_EQ(calls, (std::vector<std::string>{"once forward", "lasting forward", "lasting reverse"}));
    EXPECT_EQ(Xs(2), (std::vector<float>{0, 0}));
}

TEST_F(TweenTest, PlayingTheOtherWayDuringARunKeepsTheFactor) {
    TweenPosition* t = Move();
    // The frames give 0, 1 and 2, so the run stands at half its way.
    Xs(3);
    EXPECT_FLOAT_EQ(X(), 2.0f);
    t->PlayReverse();
    // The tween was still running, so there is no frame that merely samples: x goes straight from
    // 2 to 1.
    EXPECT_EQ(Xs(3), (std::vector<float>{1, 0, 0}));
    EXPECT_FALSE(t->Enabled());
}

TEST_F(TweenTest, LoopAndPingPongNeverFinish) {
    TweenPosition* loop = Move();
    loop->SetStyle(Tween::Style::Loop);
    int finishes = 0;
    loop->AddOnFinished([&](Tween&, Tween::Direction) { ++finishes; });
    // The end value 4 is shown when the time lands on it exactly; the next frame wraps round to 1,
    // not to 0.
    EXPECT_EQ(Xs(7), (std::vector<float>{0, 1, 2, 3, 4, 1, 2}));
    EXPECT_TRUE(loop->Enabled());

    // Changing the style in mid-run keeps the position: x goes on from 2 to 3, then turns round at
    // 4 and again at 0.
    loop->SetStyle(Tween::Style::PingPong);
    EXPECT_EQ(Xs(6), (std::vector<float>{3, 4, 3, 2, 1, 0}));
    EXPECT_EQ(Xs(2), (std::vector<float>{1, 2}));
    EXPECT_EQ(finishes, 0);
    EXPECT_TRUE(loop->Enabled());
}

TEST_F(TweenTest, SwitchedFromLoopToOnceTheCyclePlaysToItsEnd) {
    TweenPosition* t = Move();
    t->SetStyle(Tween::Style::Loop);
    Xs(6);  // one cycle and a quarter
    t->SetStyle(Tween::Style::Once);
    // The quarter already played counts towards the last cycle, so x goes on from 1 and the tween
    // ends at 4.
    EXPECT_EQ(Xs(4), (std::vector<float>{2, 3, 4, 4}));
    EXPECT_FALSE(t->Enabled());
}

TEST_F(TweenTest, AStartDelayHoldsTheStartValue) {
    TweenPosition* t = Move();
    t->SetDelay(0.5f);
    // Half a second is two frames, so the usual row 0, 1, 2, 3 comes two frames later.
    EXPECT_EQ(Xs(6), (std::vector<float>{0, 0, 0, 1, 2, 3}));
}

TEST_F(TweenTest, TimeScaleCountsOnlyWhenAsked) {
    TweenPosition* t = Move();
    runtime.Time().SetTimeScale(0.0f);
    // By default a tween runs on unscaled time and moves even at scale 0. Once told to heed the
    // scale, it stands still at 1.
    EXPECT_EQ(Xs(2), (std::vector<float>{0, 1}));
    t->SetIgnoreTimeScale(false);
    EXPECT_EQ(Xs(2), (std::vector<float>{1, 1}));
}

TEST_F(TweenTest, DisablingPauses) {
    TweenPosition* t = Move();
    Xs(3);
    t->SetEnabled(false);
    EXPECT_EQ(Xs(2), (std::vector<float>{2, 2}));
    t->SetEnabled(true);
    // Switched on again, it shows the held 2 for one frame and then goes on; the paused time is
    // not made up.
    EXPECT_EQ(Xs(2), (std::vector<float>{2, 3}));
}

TEST_F(TweenTest, BeginReusesTheTweenAndRestartsIt) {
    TweenScale* first = TweenScale::Begin(*object, 1.0f, {2, 2, 2});
    runtime.Step(0.25f);
    runtime.Step(0.25f);
    // The scale starts from the object's current 1. The first frame samples and the second covers
    // a quarter of the way to 2, giving 1.25.
    EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 1.25f);
    first->SetStyle(Tween::Style::Loop);

    // Restarts the same component from the scale it had reached, with the style set back from Loop
    // to Once.
    TweenScale* again = TweenScale::Begin(*object, 0.5f, {1, 1, 1});
    EXPECT_EQ(again, first);
    EXPECT_EQ(object->GetComponents<TweenScale>().size(), 1u);
    EXPECT_EQ(again->GetStyle(), Tween::Style::Once);
    EXPECT_FLOAT_EQ(again->Factor(), 0.0f);
    runtime.Step(0.25f);
    runtime.Step(0.25f);
    // From 1.25 to 1 in half a second: one moving frame is half the way, so 1.25 - 0.125 = 1.125.
    EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 1.125f);
}

TEST_F(TweenTest, BeginWithoutTimeAppliesTheEndAtOnceAndCallsNothing) {
    TweenScale* t = TweenScale::Begin(*object, 1.0f, {2, 2, 2});
    int calls = 0;
    t->AddOnFinished([&](Tween&, Tween::Direction) { ++calls; });
    // A duration of zero sets the end value within the call and switches the tween off. No finish
    // is reported, neither now nor in the next frame.
    TweenScale::Begin(*object, 0.0f, {3, 3, 3});
    EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 3.0f);
    EXPECT_FALSE(t->Enabled());
    runtime.Step(0.25f);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 3.0f);
}

TEST_F(TweenTest, ClearingTheCallbacksSilencesTheNextFinish) {
    TweenPosition* t = Move();
    int calls = 0;
    t->AddOnFinished([&](Tween&, Tween::Direction) { ++calls; });
    t->AddOneShotOnFinished([&](Tween&, Tween::Direction) { ++calls; });
    t->ClearOnFinished();
    // Six frames are one more than a full run needs, so the finish has surely passed.
    Xs(6);
    EXPECT_EQ(calls, 0);

    const int handle = t->AddOnFinished([&](Tween&, Tween::Direction) { ++calls; });
    EXPECT_TRUE(t->RemoveOnFinished(handle));
    t->PlayReverse();
    Xs(6);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, AFinishCallbackThatPlaysInReverseRunsTheReverse) {
    TweenPosition* t = Move();
    std::vector<std::string> calls;
    t->AddOneShotOnFinished([&](Tween& tween, Tween::Direction d) {
        calls.push_back(Name(d));
        // Starts the reverse from inside the finish. The tween must then stay enabled, although it
        // would switch itself off after finishing, and the lasting callback must still hear the
        // forward finish.
        tween.PlayReverse();
    });
    t->AddOnFinished([&](Tween&, Tween::Direction d) { calls.push_back("lasting " + Name(d)); });
    EXPECT_EQ(Xs(5), (std::vector<float>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(t->Enabled());
    EXPECT_EQ(Xs(5), (std::vector<float>{4, 3, 2, 1, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"forward", "lasting forward", "lasting reverse"}));
}

TEST_F(TweenTest, ResetGoesToTheStartOfTheCurrentDirection) {
    TweenPosition* t = Move();
    Xs(3);
    t->ResetToBeginning();
    // Applied at once, without a frame.
    EXPECT_FLOAT_EQ(X(), 0.0f);
    t->PlayReverse();
    t->ResetToBeginning();
    // In reverse the beginning is the far end, so x jumps to 4.
    EXPECT_FLOAT_EQ(X(), 4.0f);
    EXPECT_EQ(Xs(2), (std::vector<float>{4, 3}));
}

TEST_F(TweenTest, EasingAndAuthoredCurves) {
    TweenPosition* t = Move();
    t->SetMethod(Tween::Method::EaseIn);
    t->Sample(0.5f, false);
    // Halfway in, the easing gives 0.25, and a quarter of 4 is 1.
    EXPECT_FLOAT_EQ(X(), 1.0f);
    t->SetMethod(Tween::Method::Curve);
    t->SetCurve(AnimationCurve::Linear(0, 1, 1, 0));  // backwards
    t->Sample(0.25f, false);
    // The falling curve reads 0.75 at 0.25, and 0.75 * 4 = 3.
    EXPECT_FLOAT_EQ(X(), 3.0f);
    t->SetMethod(Tween::Method::Linear);
    t->Sample(0.25f, false);
    // The curve is still set but has no say once the method is Linear.
    EXPECT_FLOAT_EQ(X(), 1.0f);
}

TEST_F(TweenTest, AlphaFadesASpriteAndKeepsItsColour) {
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->SetColor(Color::Red());
    TweenAlpha* fade = TweenAlpha::Begin(*object, 0.5f, 0.0f);
    // The start is taken from the sprite's present alpha, here that of opaque red.
    EXPECT_FLOAT_EQ(fade->from, 1.0f);
    runtime.Step(0.25f);
    runtime.Step(0.25f);
    // After the sampling frame, a quarter of the half second is half the fade, so alpha is 0.5
    // while red, green and blue stay as they were.
    EXPECT_EQ(sprite->GetColor(), Color(1, 0, 0, 0.5f));
    runtime.Step(0.25f);
    EXPECT_EQ(sprite->GetColor(), Color(1, 0, 0, 0));
}

}  // namespace
