/*
 * Drives the tutorial speech window of the shipped main scene through its static Show and Hide
 * calls, its next button and taps on the map, and checks what the player would see. Closing takes
 * a few frames, so tests step the frames and look at the window both before and after it shuts.
 * Three counters carry the results: runs for the continuations of the lines, opened and closed for
 * the window's events. The later tests cover the panel's layout per position and the choice
 * between the moving tail, the fixed tail and none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TutorialWindowFixture.h"

namespace {

// The fixture subscribes its opened and closed counters only after the first tutorial has been
// silenced, so both start at zero here and count just what the test itself causes.
class TutorialWindowTest : public TutorialWindowFixture {
protected:
    // A line whose continuation counts into `runs`.
    void Say(const std::string& line, Position where = Position::TopLeft, bool force = false,
             engine::Trackable* speaker = nullptr, bool anyClick = false) {
        UITutorialInterface::Show(line, [this] { ++runs; }, where, force, speaker, anyClick);
    }
    // Adds up over all lines of a test, so expected values grow: three lines whose continuations
    // each ran once give 3, and a continuation run twice shows as one too many.
    int runs = 0;
};

TEST_F(TutorialWindowTest, TheShippedWindowIsAPopupWithItsPartsAndTheBubbleTemplate) {
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->settings, WindowSettings::Popup);
    EXPECT_NE(window->nextButton.Get(), nullptr);
    EXPECT_NE(window->nextButtonImage.Get(), nullptr);
    EXPECT_NE(window->text.Get(), nullptr);
    EXPECT_NE(window->mainPanel.Get(), nullptr);
    EXPECT_NE(window->staticTailObjectRight.Get(), nullptr);
    EXPECT_NE(window->moveableTailObject.Get(), nullptr);
    EXPECT_NE(UITutorialInterface::GetDialogBubblePrefab(), nullptr);
    EXPECT_FALSE(UITutorialInterface::IsOpen());
}

TEST_F(TutorialWindowTest, TheNextButtonRunsTheLineOnceAndTheWindowClosesTwoFramesLater) {
    Say("Hello");
    EXPECT_TRUE(UITutorialInterface::IsOpen());
    EXPECT_EQ(Said(), "Hello");
    EXPECT_TRUE(NextShown());
    UITutorialInterface::NextButton()->Press();
    EXPECT_EQ(runs, 1);
    // One frame after the press the window must still be open, and after two more it must be shut.
    // The continuation does not wait for that: it has already run inside Press.
    Frames(1);
    EXPECT_TRUE(UITutorialInterface::IsOpen());
    Frames(2);
    EXPECT_FALSE(UITutorialInterface::IsOpen());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(TutorialWindowTest, TheCallbackIsTakenByExactlyOneOfNextTimedCloseAndRealClose) {
    // The next step.
    Say("a");
    window->OnNextClick();
    Frames(4);
    EXPECT_EQ(runs, 1);
    // The timed close of a request.
    Say("b");
    UITutorialInterface::Hide();
    // Hide only starts the timed close, so the count still stands at 1 from the first line; the
    // continuation of "b" runs during the frames that follow.
    EXPECT_EQ(runs, 1);
    Frames(4);
    EXPECT_EQ(runs, 2);
    // A forced close runs it as the window really closes, and the timed close started before finds nothing.
    Say("c");
    UITutorialInterface::Hide();
    window->Close(true);
    EXPECT_EQ(runs, 3);
    Frames(4);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(closed, 3);
}

// The first line's continuation is spent by the next click, and the second line arrives while the
// close is still pending, which cancels it. Hence no close event and a single open event, although
// three lines are shown.
TEST_F(TutorialWindowTest, TwoLinesInARowKeepTheWindowOpenAndTheFirstRunsWhenReplaced) {
    Say("first");
    window->OnNextClick();
    EXPECT_EQ(runs, 1);
    Frames(1);
    Say("second");
    Frames(5);
    EXPECT_TRUE(UITutorialInterface::IsOpen());
    EXPECT_EQ(Said(), "second");
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(opened, 1);
    // A line replacing one still waiting runs the waiting one first.
    Say("third");
    // The 1 from the first line plus the one of "second", which was still waiting; "third" has not
    // run yet.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(opened, 1);
}

TEST_F(TutorialWindowTest, AForcedButtonWithoutCallbackHasNoNextButtonAndAMapTapCloses) {
    UITutorialInterface::Show("Look", nullptr, Position::BottomLeft, true);
    EXPECT_FALSE(NextShown());
    Frames(3);
    EXPECT_TRUE(UITutorialInterface::IsOpen());
    TapMap();
    Frames(1);
    EXPECT_TRUE(UITutorialInterface::IsOpen());
    Frames(2);
    EXPECT_FALSE(UITutorialInterface::IsOpen());
    // Closed, the window no longer hears the map.
    Say("again");
    UITutorialInterface::Hide();
    Frames(3);
    runs = 0;
    // Neither forced nor given a continuation, this line does not react to the tap. A map
    // subscription left over from the forced line above would close the window here.
    UITutorialInterface::Show("quiet", nullptr, Position::BottomLeft, false);
    TapMap();
    Frames(3);
    EXPECT_TRUE(UITutorialInterface::IsOpen());
}

TEST_F(TutorialWindowTest, AWeakHideInTheFrameOfAShowLeavesTheWindowOpenAndAPlainOneCloses) {
    Say("stay");
    UITutorialInterface::Hide(true);
    Frames(4);
    EXPECT_TRUE(UITutorialInterface::IsOpen());
    EXPECT_EQ(runs, 0);
    // A frame later the line is no longer new.
    UITutorialInterface::Hide(true);
    Frames(3);
    EXPECT_FALSE(UITutorialInterface::IsOpen());
    EXPECT_EQ(runs, 1);

    Say("go");
    UITutorialInterface::Hide();
    Frames(1);
    EXPECT_TRUE(UITutorialInterface::IsOpen());
    Frames(2);
    EXPECT_FALSE(UITutorialInterface::IsOpen());
    EXPECT_EQ(runs, 2);
}

// Checks anchor, mirroring and offset for each position. A scaleX of -1 mirrors the panel, and the
// text and button image carry the same factor so that they read the right way round again.
TEST_F(TutorialWindowTest, EveryPositionLaysThePanelOutByItsTable) {
    struct Row {
        Position where;
        engine::Vector2 anchor;
        float scaleX;
        bool top;
    };
    const std::vector<Row> table{
        {Position::TopLeft, {0, 1}, 1, true},       {Position::TopRight, {1, 1}, -1, true},
        {Position::BottomLeft, {0, 0}, 1, false},   {Position::BottomRight, {1, 0}, -1, false},
        {Position::OverHead, {1, 0}, -1, false},    {Position::Top, {0, 1}, 1, true},
        {Position::Bottom, {0, 0}, 1, false},
    };
    engine::RectTransform* panel = window->mainPanel.Get();
    ASSERT_NE(panel, nullptr);
    const float h = panel->GetRect().height;
    const float v = panel->Pivot().y;
    // With a height of zero the top and bottom offsets would both be 0 and the rows could not be
    // told apart.
    ASSERT_GT(h, 0.0f);
    for (const Row& row : table) {
        SCOPED_TRACE(static_cast<int>(row.where));
        // Setting the position already held changes nothing, so the panel is first sent elsewhere;
        // TopLeft, being the usual detour, needs a different one. Without this a row could pass on
        // the layout left by the row before.
        window->SetPosition(row.where == Position::TopLeft ? Position::Bottom : Position::TopLeft);
        window->SetPosition(row.where);
        EXPECT_EQ(window->position, row.where);
        EXPECT_EQ(panel->AnchorMin(), row.anchor);
        EXPECT_EQ(panel->AnchorMax(), row.anchor);
        EXPECT_EQ(window->text->GetTransform().LocalScale(), (engine::Vector3{row.scaleX, 1, 1}));
        EXPECT_EQ(panel->GetTransform().LocalScale(), (engine::Vector3{row.scaleX, 1, 1}));
        EXPECT_EQ(window->nextButtonImage->GetTransform().LocalScale(), (engine::Vector3{row.scaleX, 1, 1}));
        // The offset puts the panel's edge flush with the anchored screen edge, whatever its
        // pivot. With a pivot of 0.5 and a height of 200, a top row gives -100 and a bottom row
        // 100.
        const float y = row.top ? (v - 1.0f) * h : v * h;
        EXPECT_EQ(panel->AnchoredPosition(), (engine::Vector2{0, y}));
    }
}

TEST_F(TutorialWindowTest, TopRightMirrorsThePanelKeepsTheTextReadableAndTheSamePositionChangesNothing) {
    Say("right", Position::TopRight);
    engine::RectTransform* panel = window->mainPanel.Get();
    const engine::Vector3 panelScale = panel->GetTransform().LocalScale();
    const engine::Vector3 textScale = window->text->GetTransform().LocalScale();
    EXPECT_EQ(panelScale.x, -1.0f);
    // The text under the mirrored panel is mirrored back.
    EXPECT_EQ(panelScale.x * textScale.x, 1.0f);
    // A marker offset: laying the panel out again would set x back to 0, so finding {5, 5}
    // afterwards proves that the repeated position was skipped.
    panel->SetAnchoredPosition({5, 5});
    Say("right again", Position::TopRight);
    EXPECT_EQ(panel->AnchoredPosition(), (engine::Vector2{5, 5}));
    EXPECT_EQ(panel->GetTransform().LocalScale(), panelScale);
}

TEST_F(TutorialWindowTest, TheTailFollowsAnEntityAndFallsBackToTheFixedOneNearTheScreenEdge) {
    EntityBase* mayor = Mayor();
    ASSERT_NE(mayor, nullptr);
    engine::Object* fixed = window->staticTailObjectRight.Get();
    engine::Object& moving = window->moveableTailObject->Owner();
    Say("mayor", Position::TopLeft, false, mayor);
    // For an entity both tails are hidden at first, because the choice between them is made a
    // frame later.
    EXPECT_FALSE(fixed->ActiveSelf());
    EXPECT_FALSE(moving.ActiveSelf());

    // The adjustment comes a frame later and shows exactly one tail.
    ASSERT_NE(GameCamera::CameraActive(), nullptr);
    Frames(1);
    EXPECT_NE(moving.ActiveSelf(), fixed->ActiveSelf());

    // Far beyond the screen's left edge the point lies outside the panel: the fixed tail.
    mayor->ViewObjectWorldPosition(mayor->ViewObjectWorldPosition() + engine::Vector3{-500, 0, 500});
    // Called directly, so the new place is judged at once without waiting for another frame.
    window->AdjustTail(mayor);
    EXPECT_TRUE(fixed->ActiveSelf());
    EXPECT_FALSE(moving.ActiveSelf());
}

TEST_F(TutorialWindowTest, ASpeakerOnThePanelGetsTheMovingTailAtItsX) {
    EntityBase* mayor = Mayor();
    ASSERT_NE(mayor, nullptr);
    Say("mayor", Position::TopLeft, false, mayor);
    Frames(1);
    engine::RectTransform* moving = window->moveableTailObject.Get();
    engine::RectTransform* track = moving->ParentRect();
    ASSERT_NE(track, nullptr);
    // A spot whose tail point falls over the track, found by walking the view across the ground.
    bool placed = false;
    // Tries up to 121 by 121 spots, half a unit apart. Both loops stop on placed, which leaves the
    // mayor and the tail at the first spot that worked for the checks below.
    for (float x = -30; x <= 30 && !placed; x += 0.5f) {
        for (float z = -30; z <= 30 && !placed; z += 0.5f) {
            mayor->ViewObjectWorldPosition({x, 0, z});
            window->AdjustTail(mayor);
            placed = moving->Owner().ActiveSelf();
        }
    }
    ASSERT_TRUE(placed);
    EXPECT_FALSE(window->staticTailObjectRight->ActiveSelf());
    const float x = moving->GetTransform().LocalPosition().x;
    EXPECT_GE(x, 0.0f);
    EXPECT_LE(x, track->GetRect().width);
}

TEST_F(TutorialWindowTest, AnObjectSpeakerGetsNoTailAndAnyOtherSpeakerTheFixedOne) {
    engine::Object* scenery = engine::Object::Create("scenery");
    Say("object", Position::TopLeft, false, scenery);
    EXPECT_FALSE(window->staticTailObjectRight->ActiveSelf());
    EXPECT_FALSE(window->moveableTailObject->Owner().ActiveSelf());
    Say("nobody", Position::TopLeft, false, nullptr);
    EXPECT_FALSE(window->staticTailObjectRight->ActiveSelf());
    // The panel's transform merely stands in for a component that is not an entity. Its fixed tail
    // appears within the call, with no frame in between.
    Say("a component", Position::TopLeft, false, window->mainPanel.Get());
    EXPECT_TRUE(window->staticTailObjectRight->ActiveSelf());
    EXPECT_FALSE(window->moveableTailObject->Owner().ActiveSelf());
}

// Replacing a line in an open window raises no further open event, and a second Hide during a
// pending close adds no second close event. After a real close the next line counts as a new
// opening.
TEST_F(TutorialWindowTest, OpeningRaisesOpenOnceAndClosingCloseOnce) {
    Say("one");
    Say("two");
    Say("three");
    EXPECT_EQ(opened, 1);
    UITutorialInterface::Hide();
    UITutorialInterface::Hide();
    Frames(5);
    EXPECT_EQ(closed, 1);
    Say("again");
    EXPECT_EQ(opened, 2);
}

TEST_F(TutorialWindowTest, CloseOnAnyClickClosesOnATapEvenWithACallback) {
    // Not forced and with a continuation, so the next button is shown; only the last argument
    // makes the map tap close the window. That close still runs the continuation once.
    Say("tap", Position::Top, false, nullptr, true);
    EXPECT_TRUE(NextShown());
    TapMap();
    Frames(3);
    EXPECT_FALSE(UITutorialInterface::IsOpen());
    EXPECT_EQ(runs, 1);
}

}  // namespace
