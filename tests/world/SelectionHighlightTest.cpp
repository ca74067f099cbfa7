/*
 * Checks when the selection highlight appears, where it lies, how it fades and when it follows an
 * object. The fixture wires a root with the highlight to a child picture that has a sprite and an
 * alpha tween. Tests call ShowHighlight() or Hide() and then step frames, because a new place is
 * taken up on a later frame and hiding waits for the fade to end. The outcome is read from the
 * picture's active flag, size and position and from the tween's direction.
 */
#include <gtest/gtest.h>

#include "MapTownFixture.h"
#include "engine/anim/TweenAlpha.h"
#include "engine/render/SpriteRenderer.h"
#include "world/map/SelectionHighlight.h"

namespace {

// The highlight as the main scene has it: a sliced picture that fades through its alpha tween.
class SelectionHighlightTest : public MapTownFixture {
protected:
    SelectionHighlightTest() {
        engine::Object* root = engine::Object::Create("Selection Highlight");
        // The root stays inactive until its parts are added and wired, so the highlight has its
        // references before it first becomes active.
        root->SetActive(false);
        engine::Object* picture = engine::Object::Create("Picture", root);
        sprite = picture->AddComponent<engine::SpriteRenderer>();
        sprite->SetDrawMode(engine::SpriteRenderer::DrawMode::Sliced);
        tween = picture->AddComponent<engine::TweenAlpha>();
        tween->from = 0.0f;
        tween->to = 1.0f;
        tween->SetEnabled(false);
        highlight = root->AddComponent<SelectionHighlight>();
        highlight->highlight = picture;
        highlight->sprite = sprite;
        highlight->alphaTweener = tween;
        root->SetActive(true);
        Frames(1);
    }

    // This is the picture's own active flag, not its alpha, so a picture that is still fading
    // counts as visible.
    bool Visible() const { return sprite->Owner().ActiveSelf(); }
    engine::Vector3 Place() const { return sprite->GetTransform().Position(); }
    // Frames until the picture is gone; their count.
    int FramesUntilHidden() {
        // Gives 0 if the picture is already hidden. The cap of 100 ends the loop for a picture
        // that never hides.
        int frames = 0;
        while (Visible() && frames < 100) {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    engine::SpriteRenderer* sprite = nullptr;
    engine::TweenAlpha* tween = nullptr;
    SelectionHighlight* highlight = nullptr;
};

const engine::Vector3 kOffset{0.15f, 0.1f, 0.15f};

TEST_F(SelectionHighlightTest, AnObjectIsHighlightedFromTheNextFrameAtItsFootprintWithTheMargin) {
    EXPECT_EQ(SelectionHighlight::instance(), highlight);
    EXPECT_FALSE(Visible()) << "hidden on creation";
    EXPECT_FLOAT_EQ(tween->Duration(), 0.2f);
    // The object's x and z become the picture's width and height, each with 0.1 added: 2 and 3
    // give 2.1 by 3.1. The y of 1 plays no part.
    MapObject* mill = Shown("sawmill", {10, 0, 10}, engine::Vector3{2, 1, 3});
    highlight->ShowHighlight(mill, false);
    EXPECT_FALSE(Visible());
    Frames(1);
    ASSERT_TRUE(Visible());
    EXPECT_FLOAT_EQ(sprite->Size().x, 2.1f);
    EXPECT_FLOAT_EQ(sprite->Size().y, 3.1f);
    EXPECT_EQ(Place(), mill->GetTransform().Position() + kOffset);
    EXPECT_EQ(tween->CurrentDirection(), engine::Tween::Direction::Forward);
    Frames(15);
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 1.0f) << "faded in";

    highlight->Hide();
    EXPECT_EQ(FramesUntilHidden(), 11) << "0.2 s of fading after the tween's first step";
    highlight->Hide();
    EXPECT_FALSE(tween->Enabled()) << "nothing to hide";
}

TEST_F(SelectionHighlightTest, ShowingAgainFadesTheOldOneOutFirstAndAGoneObjectShowsNothing) {
    highlight->ShowHighlight({4, 0, 4}, {1, 2});
    Frames(12);
    ASSERT_TRUE(Visible());
    EXPECT_FLOAT_EQ(sprite->Size().x, 1.1f);
    EXPECT_FLOAT_EQ(sprite->Size().y, 2.1f);

    highlight->ShowHighlight({6, 0, 2}, {3, 3});
    // The direction turns within the call itself, before any frame; the new place has to wait
    // until the old picture is gone.
    EXPECT_EQ(tween->CurrentDirection(), engine::Tween::Direction::Reverse);
    EXPECT_EQ(FramesUntilHidden(), 11);
    EXPECT_EQ(Place(), engine::Vector3(4, 0, 4) + kOffset) << "the old place until it is gone";
    Frames(1);
    ASSERT_TRUE(Visible());
    EXPECT_EQ(Place(), engine::Vector3(6, 0, 2) + kOffset);
    EXPECT_FLOAT_EQ(sprite->Size().x, 3.1f);

    MapObject* fountain = Shown("fountain", {4.5f, 0, 4.5f});
    highlight->ShowHighlight(fountain, true);
    // Destroyed while the picture for {6, 0, 2} is still fading out, so the waiting target no
    // longer exists when its turn comes.
    engine::DestroyNow(&fountain->Owner());
    FramesUntilHidden();
    Frames(3);
    EXPECT_FALSE(Visible()) << "the object went during the fade-out";
}

TEST_F(SelectionHighlightTest, AFollowKeepsTheHighlightOnAMovingObjectUntilTheNextShow) {
    MapObject* mill = Shown("sawmill", {10, 0, 10});
    highlight->ShowHighlight(mill, true);
    Frames(1);
    mill->GetTransform().SetPosition({12, 0, 11});
    Frames(1);
    EXPECT_EQ(Place(), engine::Vector3(12, 0, 11) + kOffset);
    highlight->Hide();
    mill->GetTransform().SetPosition({13, 0, 11});
    Frames(1);
    EXPECT_EQ(Place(), engine::Vector3(13, 0, 11) + kOffset) << "a hide does not end the follow";

    // Showing a fixed place ends the follow: the mill's later move to {15, 0, 15} must leave the
    // picture at {2, 0, 2}.
    highlight->ShowHighlight({2, 0, 2}, {1, 1});
    FramesUntilHidden();
    Frames(1);
    mill->GetTransform().SetPosition({15, 0, 15});
    Frames(2);
    EXPECT_EQ(Place(), engine::Vector3(2, 0, 2) + kOffset);
}

}  // namespace
