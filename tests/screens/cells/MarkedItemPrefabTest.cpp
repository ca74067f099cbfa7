/*
 * Tests a requirement cell that shows an owned and a needed amount and raises a mark when the
 * first covers the second. The fixture builds the cell with three tweens, one on the icon and two
 * under the mark, and the runtime is stepped by hand wherever time matters. Init does everything
 * at once: it writes the count, shows or hides the mark, restarts the mark's tweens and holds the
 * cell's animator until a delay has passed. Since lists reuse cells, several tests call Init twice
 * and check that nothing of the first call remains.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/TweenAlpha.h"
#include "engine/anim/TweenScale.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "screens/cells/MarkedItemPrefab.h"

namespace {

// A requirement cell as the lists make it: an icon with its press swell, a count, and a mark with a pop and a
// fade; the fade sits on an inactive child, as marks are authored hidden.
class MarkedItemPrefabTest : public ::testing::Test {
protected:
    MarkedItemPrefabTest() {
        engine::Object* root = engine::Object::Create("Cell");
        // The cell is added while inactive and activated last. Its tweens are created in between,
        // so they can only be gathered once everything is in place.
        root->SetActive(false);
        cell = root->AddComponent<MarkedItemPrefab>();
        icon = engine::Object::Create("Icon", root)->AddComponent<engine::UIImage>();
        swell = icon->Owner().AddComponent<engine::TweenScale>();
        // Each tween gets a method other than linear, so the change to linear made by the cell can
        // be seen.
        swell->SetMethod(engine::Tween::Method::EaseInOut);
        swell->SetEnabled(false);
        cell->Image = icon;
        cell->ClickTarget = &icon->Owner();
        cell->CountText = engine::Object::Create("Count", root)->AddComponent<engine::Text>();
        engine::Object* mark = engine::Object::Create("Mark", root);
        mark->SetActive(false);
        cell->Mark = mark;
        pop = mark->AddComponent<engine::TweenScale>();
        pop->SetMethod(engine::Tween::Method::EaseOut);
        pop->SetEnabled(false);
        engine::Object* glow = engine::Object::Create("Glow", mark);
        // A search limited to active objects would miss this tween, and the first test would count
        // fewer than three.
        glow->SetActive(false);
        fade = glow->AddComponent<engine::TweenAlpha>();
        fade->SetMethod(engine::Tween::Method::EaseIn);
        fade->SetEnabled(false);
        root->SetActive(true);
    }

    bool Marked() const { return cell->Mark->ActiveSelf(); }
    // A frame lasts 0.02 seconds unless told otherwise; the delays in the tests are chosen against
    // that step.
    void Frames(int count, float delta = 0.02f) {
        for (int i = 0; i < count; ++i)
            runtime.Step(delta);
    }

    engine::Runtime runtime;
    MarkedItemPrefab* cell;
    engine::UIImage* icon;
    engine::TweenScale* swell;
    engine::TweenScale* pop;
    engine::TweenAlpha* fade;
};

TEST_F(MarkedItemPrefabTest, CreationGathersEveryTweenUnderTheCellInactiveOnesTooAndMakesThemLinear) {
    ASSERT_EQ(cell->tweeners.size(), 3u);
    for (engine::Tween* tween : {static_cast<engine::Tween*>(swell), static_cast<engine::Tween*>(pop),
                                 static_cast<engine::Tween*>(fade)})
        EXPECT_EQ(tween->GetMethod(), engine::Tween::Method::Linear);
}

TEST_F(MarkedItemPrefabTest, TheMarkShowsOnlyWhenOwnedCoversNeeded) {
    struct Case {
        double owned, needed;
        bool marked;
    };
    // Covers the edge on both sides: 10 of 10 is marked, 9 of 10 is not, and a surplus counts as
    // met.
    for (const Case& c : {Case{10, 10, true}, Case{9, 10, false}, Case{11, 10, true}, Case{0, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.owned << "/" << c.needed);
        // The cast chooses between the overloads of Init; there is no item, so only the amounts
        // matter.
        cell->Init(static_cast<const ItemData*>(nullptr), c.needed, c.owned, true);
        EXPECT_EQ(Marked(), c.marked);
    }
}

TEST_F(MarkedItemPrefabTest, ACellReusedFromAMetRequirementForAnUnmetOneShowsNoMark) {
    cell->Init(static_cast<const ItemData*>(nullptr), 10.0, 10.0, true);
    ASSERT_TRUE(Marked());
    // The needed amount comes before the owned one in the call but after it in the text: 10.0, 9.0
    // reads "9/10".
    cell->Init(static_cast<const ItemData*>(nullptr), 10.0, 9.0, true);
    EXPECT_FALSE(Marked());
    EXPECT_EQ(cell->CountText->GetText(), "9/10");
}

TEST_F(MarkedItemPrefabTest, TheMarkPlaysItsOwnTweensFromTheStartAfterTheDelayButNotThePressSwell) {
    // Puts the tween part of the way through, so the factor of 0 below proves a restart and not an
    // untouched tween.
    pop->SetFactor(0.7f);
    cell->Init(static_cast<const ItemData*>(nullptr), 5.0, 5.0, 0.5f, true);
    for (engine::Tween* tween : {static_cast<engine::Tween*>(pop), static_cast<engine::Tween*>(fade)}) {
        EXPECT_EQ(tween->Delay(), 0.5f);
        EXPECT_EQ(tween->Factor(), 0.0f);
        EXPECT_TRUE(tween->Enabled());
        EXPECT_EQ(tween->CurrentDirection(), engine::Tween::Direction::Forward);
    }
    EXPECT_EQ(swell->Delay(), 0.0f);
    // The swell sits on the icon and not under the mark. The check rules out only that it plays
    // forward; it may still be enabled in another direction.
    EXPECT_FALSE(swell->Enabled() && swell->CurrentDirection() == engine::Tween::Direction::Forward);
}

TEST_F(MarkedItemPrefabTest, TheCellsLoopIsHeldStillUntilTheDelayHasPassedAndOneFrameForNone) {
    auto* anims = cell->Owner().AddComponent<engine::Animator>();
    cell->Anims = anims;
    cell->Init(static_cast<const ItemData*>(nullptr), 5.0, 1.0, 0.1f, true);
    EXPECT_EQ(anims->Speed(), 0.0f) << "held also when the requirement is not met";
    // Three frames make 0.06 seconds, still inside the delay of 0.1. Four more make 0.14, which is
    // past it.
    Frames(3);
    EXPECT_EQ(anims->Speed(), 0.0f);
    Frames(4);
    EXPECT_EQ(anims->Speed(), 1.0f);

    // The form without a delay still stops the animator and lets it go in the next frame, not at
    // once.
    cell->Init(static_cast<const ItemData*>(nullptr), 5.0, 5.0, true);
    EXPECT_EQ(anims->Speed(), 0.0f);
    Frames(1);
    EXPECT_EQ(anims->Speed(), 1.0f);
}

TEST_F(MarkedItemPrefabTest, ANewSetUpDropsTheReleaseThatTheLastOneLeftWaiting) {
    auto* anims = cell->Owner().AddComponent<engine::Animator>();
    cell->Anims = anims;
    cell->Init(static_cast<const ItemData*>(nullptr), 5.0, 5.0, 0.05f, true);
    Frames(1);
    cell->Init(static_cast<const ItemData*>(nullptr), 5.0, 5.0, 1.0f, true);
    // After the first frame and these five, 0.12 seconds have passed since the first set-up, well
    // past its 0.05, but only 0.1 of the second one's 1.0. A speed of 1 here would mean that the
    // old release had survived.
    Frames(5);
    EXPECT_EQ(anims->Speed(), 0.0f) << "the first release would have run here";
}

}  // namespace
