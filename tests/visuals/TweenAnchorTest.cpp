/*
 * Checks a tween that moves a rectangle's anchored position from where it stands to a target. The
 * fixture builds a panel at (10, 20); a test starts the tween through Begin, advances time with
 * runtime.Step and reads the position back off the rectangle. Later checks change the locks and
 * end points on the component itself, or sample it directly without a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "visuals/TweenAnchor.h"

namespace {

using engine::Vector2;

class TweenAnchorTest : public ::testing::Test {
protected:
    TweenAnchorTest() {
        rect = engine::Object::Create("Panel")->AddComponent<engine::RectTransform>();
        rect->SetAnchoredPosition({10, 20});
    }
    void ExpectAt(Vector2 want) const {
        EXPECT_NEAR(rect->AnchoredPosition().x, want.x, 1e-4f);
        EXPECT_NEAR(rect->AnchoredPosition().y, want.y, 1e-4f);
    }

    engine::Runtime runtime;
    engine::RectTransform* rect = nullptr;
};

TEST_F(TweenAnchorTest, ItMovesFromTheCurrentPositionToTheTarget) {
    TweenAnchor* tween = TweenAnchor::Begin(rect->Owner(), 1.0f, {110, -80});
    ASSERT_TRUE(tween);
    EXPECT_EQ(tween->from, (Vector2{10, 20}));
    EXPECT_EQ(tween->to, (Vector2{110, -80}));
    runtime.Step(0.5f);
    // The first step samples factor 0, not 0.5, so the midpoint comes one step later: 10 + 100 *
    // 0.5 = 60 and 20 - 100 * 0.5 = -30.
    ExpectAt({10, 20});
    runtime.Step(0.5f);
    ExpectAt({60, -30});
    runtime.Step(0.75f);
    ExpectAt({110, -80});
    EXPECT_FALSE(tween->Enabled());

    // With no duration Begin itself writes the end, before another step.
    TweenAnchor::Begin(rect->Owner(), 0.0f, {0, 5});
    ExpectAt({0, 5});
}

TEST_F(TweenAnchorTest, ALockedAxisKeepsWhatItHasWhileTheOtherMoves) {
    TweenAnchor* tween = TweenAnchor::Begin(rect->Owner(), 1.0f, {110, 220});
    tween->LockY = true;
    runtime.Step(0.25f);
    ExpectAt({10, 20});
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, 50});  // a layout moves the locked axis meanwhile
    runtime.Step(0.25f);
    // A quarter of the way x is 10 + 100 * 0.25 = 35, while y keeps the layout's 50 instead of the
    // tween's own 70.
    ExpectAt({35, 50});
    runtime.Step(0.75f);
    ExpectAt({110, 50});

    tween->LockY = false;
    tween->LockX = true;
    tween->from = {0, 0};
    tween->to = {500, 100};
    tween->PlayReverse();
    tween->ResetToBeginning();  // from the end backwards
    // In reverse the beginning is factor 1, so y becomes 100 without a step and the locked x keeps
    // 110.
    ExpectAt({110, 100});
}

TEST_F(TweenAnchorTest, WithoutARectangleThePositionIsZeroAndNothingIsWritten) {
    engine::Object* plain = engine::Object::Create("Plain");
    TweenAnchor* tween = TweenAnchor::Begin(*plain, 0.0f, {5, 5});
    ASSERT_TRUE(tween);
    EXPECT_EQ(tween->from, (Vector2{0, 0}));
    EXPECT_EQ(tween->Value(), (Vector2{0, 0}));
    // A rectangle added later is found at the next update.
    auto* late = plain->AddComponent<engine::RectTransform>();
    tween->SetEndToCurrentValue();
    EXPECT_EQ(tween->to, late->AnchoredPosition());
    tween->to = {7, 8};
    tween->Sample(1.0f, true);
    EXPECT_EQ(late->AnchoredPosition(), (Vector2{7, 8}));
}

}  // namespace
