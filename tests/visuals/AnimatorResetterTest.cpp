/*
 * Checks that hiding a figure puts its parts back into their first pose, and that showing it again
 * restores the animator's parameters and layer states. The fixture builds a small figure, and each
 * test adds the resetter at the point where the pose should be recorded. Disarrange then upsets
 * the parts, deactivating the figure triggers the reset, and ExpectPoseBack compares every part
 * with the recorded pose. Calling Disarrange before the resetter exists would record the upset
 * pose as the right one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/AnimatorRig.h"
#include "visuals/AnimatableSortingOrder.h"
#include "visuals/AnimatorResetter.h"

namespace {

using engine::Vector3;

// Each call makes a separate sprite. The tests compare the shared pointers, so two pictures are
// equal only if they are the same object.
std::shared_ptr<engine::Sprite> Picture(const char* name) {
    return std::make_shared<engine::Sprite>(name, nullptr, engine::Rect(0, 0, 4, 4));
}

// A figure whose animator sits on its root beside the resetter: a body with a sprite and an animated order, an arm
// with a hand below it, and a hat.
class AnimatorResetterTest : public ::testing::Test {
protected:
    AnimatorResetterTest() {
        body->GetTransform().SetLocalPosition({0, 1, 0});
        body->AddComponent<engine::SpriteRenderer>()->SetSprite(standing);
        // The order is set before AnimatableSortingOrder is added. The 4.0 that ExpectPoseBack
        // wants in its sortingLayer field is this 4.
        body->GetComponent<engine::SpriteRenderer>()->SetSortingOrder(4);
        order = body->AddComponent<AnimatableSortingOrder>();
        hand->GetTransform().SetLocalPosition({0.5f, 0, 0});
        animator = testsupport::AddRigAnimator(*figure);
    }
    // The pose is taken now, with every part awake.
    void AddResetter() { resetter = figure->AddComponent<AnimatorResetter>(); }

    // What an animation may leave behind when it is cut off.
    void Disarrange() {
        // The root is moved as well, to show that the reset leaves it alone: the owner of the
        // figure decides where it stands.
        figure->GetTransform().SetLocalPosition({5, 0, 0});
        body->GetTransform().SetLocalPosition({0, 2, 0});
        body->GetTransform().SetLocalScale({2, 1, 1});
        body->GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, 0, 30));
        body->GetComponent<engine::SpriteRenderer>()->SetSprite(jumping);
        order->sortingLayer = 12.5f;
        // The arm is switched off and the hand below it moved, so the reset has to reach parts
        // inside an inactive branch too.
        arm->SetActive(false);
        hand->GetTransform().SetLocalPosition({0, 0, 0});
        hat->SetActive(true);
    }
    // Valid only after Disarrange, since it expects the root still at x = 5. Positions and
    // rotations are compared exactly, because the reset writes back stored values and does not
    // compute new ones.
    void ExpectPoseBack() {
        EXPECT_EQ(figure->GetTransform().LocalPosition(), Vector3(5, 0, 0)) << "the root is left where it is";
        EXPECT_EQ(body->GetTransform().LocalPosition(), Vector3(0, 1, 0));
        EXPECT_EQ(body->GetTransform().LocalScale(), Vector3::One());
        EXPECT_EQ(body->GetTransform().LocalRotation(), engine::Quaternion::Identity());
        EXPECT_EQ(body->GetComponent<engine::SpriteRenderer>()->GetSprite(), standing);
        EXPECT_FLOAT_EQ(order->sortingLayer, 4.0f);
        EXPECT_TRUE(arm->ActiveSelf());
        EXPECT_EQ(hand->GetTransform().LocalPosition(), Vector3(0.5f, 0, 0));
        EXPECT_FALSE(hat->ActiveSelf());
    }

    engine::Runtime runtime;
    engine::LogCapture log;
    std::shared_ptr<engine::Sprite> standing = Picture("standing"), jumping = Picture("jumping");
    engine::Object* figure = engine::Object::Create("Figure");
    engine::Object* body = engine::Object::Create("Body", figure);
    engine::Object* arm = engine::Object::Create("Arm", figure);
    engine::Object* hand = engine::Object::Create("Hand", arm);
    // The initializer reads `figure`, which therefore has to be declared above it. The hat is
    // created last and switched off at once, so it is the third child and is recorded as inactive.
    engine::Object* hat = [this] {
        engine::Object* made = engine::Object::Create("Hat", figure);
        made->SetActive(false);
        return made;
    }();
    AnimatableSortingOrder* order = nullptr;
    engine::Animator* animator = nullptr;
    AnimatorResetter* resetter = nullptr;
};

TEST_F(AnimatorResetterTest, ParametersAndLayerStatesOutliveAHideAndThePoseComesBack) {
    AddResetter();
    EXPECT_EQ(resetter->Animator.Get(), animator) << "found at creation";
    animator->SetFloat("level", 0.75f);
    animator->SetInteger("count", 5);
    animator->SetBool("open", true);
    // Both layers are put into states other than the ones they start in and at times of their own,
    // so a restart from the defaults would show.
    animator->Play("Rest", 0, 0.25f);
    animator->Play("Smile", 1, 0.5f);
    for (int i = 0; i < 3; ++i)
        runtime.Step(0.1f);
    // The times are read after the three steps and just before the hide; they are what the
    // animator must continue from.
    const float restTime = animator->CurrentState(0).normalizedTime;
    const float smileTime = animator->CurrentState(1).normalizedTime;
    Disarrange();

    figure->SetActive(false);
    ExpectPoseBack();
    ASSERT_TRUE(resetter->m_Parameters);
    // Three parameters were set above, yet four are saved: one that still has the rig's value is
    // kept as well, and only the trigger is not.
    EXPECT_EQ(resetter->m_Parameters->size(), 4u) << "the trigger is left out";
    ASSERT_EQ(resetter->m_LayerStates.size(), 2u);

    // A frame passes while the figure is hidden. The times compared below must not have moved on
    // with it.
    runtime.Step(0.1f);
    figure->SetActive(true);
    EXPECT_FLOAT_EQ(animator->GetFloat("level"), 0.75f);
    EXPECT_EQ(animator->GetInteger("count"), 5);
    EXPECT_TRUE(animator->GetBool("open"));
    EXPECT_TRUE(animator->CurrentState(0).IsName("Rest"));
    EXPECT_FLOAT_EQ(animator->CurrentState(0).normalizedTime, restTime);
    EXPECT_TRUE(animator->CurrentState(1).IsName("Smile"));
    EXPECT_FLOAT_EQ(animator->CurrentState(1).normalizedTime, smileTime);

    // The second hide puts back the pose of the first show, not of the last one.
    body->GetTransform().SetLocalPosition({0, 3, 0});
    figure->SetActive(false);
    EXPECT_EQ(body->GetTransform().LocalPosition(), Vector3(0, 1, 0));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(AnimatorResetterTest, AnAnimatorHiddenBeforeItRanKeepsNothingButThePoseComesBack) {
    // Without a controller the animator has no parameters or states to save. The pose does not
    // depend on it and must be restored all the same.
    animator->SetController(nullptr);
    AddResetter();
    Disarrange();
    figure->SetActive(false);
    ExpectPoseBack();
    EXPECT_FALSE(resetter->m_Parameters);

    // The controller arrives while the figure is hidden. As nothing was saved, showing the figure
    // must leave the rig's defaults, count 2 and state Idle, untouched.
    animator->SetController(testsupport::RigController());
    figure->SetActive(true);
    EXPECT_EQ(animator->GetInteger("count"), 2) << "the controller's own default";
    EXPECT_TRUE(animator->CurrentState(0).IsName("Idle"));
}

TEST_F(AnimatorResetterTest, APoseWithMoreChildrenThanAreLeftPosesTheOnesThatRemain) {
    AddResetter();
    Disarrange();
    // Destroying the arm takes the hand with it, so `hat`, `arm` and `hand` dangle afterwards and
    // ExpectPoseBack cannot be used. The body is the first child and keeps its place, so its entry
    // in the recorded pose still matches it.
    engine::DestroyNow(hat);
    engine::DestroyNow(arm);
    figure->SetActive(false);
    EXPECT_EQ(body->GetTransform().LocalPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(body->GetComponent<engine::SpriteRenderer>()->GetSprite(), standing);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    // Showing the figure again has to get through with the parts gone; no expectation follows, so
    // only a crash would fail here.
    figure->SetActive(true);
}

}  // namespace
