/*
 * Follows one on-screen message from standing to soaring to hidden. The tests call the static
 * Show, advance simulated time and read the state through the probe, whose behaviour is the
 * instance Show reaches. The hidden counter, fed by hideMessage, tells a message that ended from
 * one that was replaced.
 */
#include "screens/hud/SoaringText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundation/Extensions.h"
#include "gui/windows/SampleWindow.h"
#include "tests/player/ItemsFixture.h"
#include "tests/support/SoaringTextProbe.h"
#include "tests/support/Windows.h"
#include "world/GameCamera.h"

namespace {

// The soaring text stands for its delay of 1 s, then soars for its duration; frames of 0.05 s.
class SoaringTextTest : public ItemsFixture {
protected:
    SoaringTextTest() {
        probe.Behaviour().delay = 1.0f;
        hiddenToken = probe.Behaviour().hideMessage.Subscribe([this] { ++hidden; });
    }
    // Adding 0.5 rounds to the nearest frame, as 0.05 has no exact binary form: 0.9 s gives 18
    // frames even if the quotient falls just below 18.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / 0.05f + 0.5f), 0.05f); }

    testsupport::SoaringTextProbe probe;
    int hidden = 0;
    Callback<void()>::Token hiddenToken;
};

TEST_F(SoaringTextTest, AMessageStandsThenSoarsThenHides) {
    SoaringText::Show("No connection", 1.0f);
    EXPECT_EQ(probe.Shown(), "No connection");
    EXPECT_FALSE(probe.Soaring());
    Seconds(0.9f);
    EXPECT_FALSE(probe.Soaring()) << "still standing";
    Seconds(0.2f);
    EXPECT_TRUE(probe.Soaring());
    EXPECT_EQ(hidden, 0);
    Seconds(0.8f);
    EXPECT_TRUE(probe.Soaring()) << "for its duration of 1 s";
    Seconds(0.3f);
    EXPECT_FALSE(probe.Shown()) << "the end of the growth hides it";
    EXPECT_EQ(hidden, 1);
}

TEST_F(SoaringTextTest, AMapPressLetsAStandingMessageSoarATenthOfASecondLater) {
    SoaringText::Show("No connection", 1.0f);
    Seconds(0.2f);
    Extensions::Execute(GameCamera::PreClick);
    // One frame is 0.05 s, half the wait; the next 0.1 s brings it to 0.15 s.
    Frames(1, 0.05f);
    EXPECT_FALSE(probe.Soaring());
    Seconds(0.1f);
    EXPECT_TRUE(probe.Soaring());
    Seconds(1.2f);
    EXPECT_FALSE(probe.Shown());
    Extensions::Execute(GameCamera::PreClick);
    EXPECT_EQ(hidden, 1) << "a soaring or hidden message no longer listens to the map";
}

// Standing or soaring, the message goes the moment a window opens.
TEST_F(SoaringTextTest, OpeningAnyWindowHidesTheMessageAtOnce) {
    auto* window = testsupport::AddWindow<NormalWindow>("Window");
    Frames(2);
    // 0.2 s catches the message standing, 1.5 s catches it halfway through its soaring.
    for (float wait : {0.2f, 1.5f}) {
        SCOPED_TRACE(wait);
        SoaringText::Show("No connection", 1.0f);
        Seconds(wait);
        ASSERT_TRUE(probe.Shown());
        ASSERT_TRUE(window->Open());
        EXPECT_FALSE(probe.Shown());
        window->Close();
    }
    EXPECT_EQ(hidden, 2);
}

TEST_F(SoaringTextTest, ANewMessageStartsAgainFromStanding) {
    SoaringText::Show("first", 1.0f);
    Seconds(1.5f);
    ASSERT_TRUE(probe.Soaring());
    SoaringText::Show(7, 1.0f);
    EXPECT_EQ(probe.Shown(), "Reach level 7 first.");
    EXPECT_FALSE(probe.Soaring());
    EXPECT_EQ(probe.Behaviour().text->Owner().GetTransform().LocalScale().x, 1.0f) << "back at scale one";
    // Counted from the second Show, 0.9 s is short of the delay. Had the first message run on, it
    // would have ended at 2 s, and this is 2.4 s.
    Seconds(0.9f);
    EXPECT_FALSE(probe.Soaring());
    EXPECT_EQ(hidden, 0);
}

TEST_F(SoaringTextTest, WithoutASoaringTextInTheSceneShowDoesNothing) {
    // Destroyed at once, so the instance is already gone when Show looks for it.
    engine::DestroyNow(&probe.Behaviour().Owner());
    SoaringText::Show("lost", 1.0f);
    EXPECT_EQ(SoaringText::instance(), nullptr);
}

}  // namespace
