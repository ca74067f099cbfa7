/*
 * Puts tutorial hands, arrows and frames on interface and world targets and checks which of them
 * show, where they stand and how they move. An owner has one pointer at a time, taken from a
 * SpawnPool and returned to it, so the same object can serve several owners in turn. FloatingGUI
 * keeps its registers in static members: the spawned pointers, the shown targets with the pointers
 * anchored to them, the focus and the owners' visibility. Many tests look into these registers
 * directly, and they step the runtime because placing, fading and the clean-up of dead targets
 * take place in frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SpawnPool.h"
#include "engine/anim/TweenAlpha.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "gui/markers/FloatingElement.h"
#include "gui/markers/FloatingFrame.h"
#include "gui/markers/FloatingGUI.h"
#include "scripting/tutorial/TutorialArrow.h"
#include "scripting/tutorial/TutorialHand.h"
#include "tests/engine/UiTest.h"
#include "tests/gui/markers/PointerReset.h"
#include "visuals/Easing.h"

namespace {

using engine::Object;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// An overlay canvas (screen pixels are its units) holding the pool "gui" with a hand, an arrow and a frame made
// as the content makes them, and buttons to point at.
class FloatingGUITest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The registers are static, so they are reset at both ends of a test.
        ResetPointers();
        canvas = MakeCanvas();
        root = &canvas->Owner();
        engine::RectTransform* layer = Box("gui", root, {0, 0}, {720, 1280});
        pool = layer->Owner().AddComponent<engine::SpawnPool>();
        Object* templates = Object::Create("Templates");
        // The templates hang under an inactive object, so they don't show or run themselves; what
        // the tests see comes out of the pool.
        templates->SetActive(false);
        Object& hand = Pointer<TutorialHand>("FloatingHand", templates, "Image");
        auto* handBehaviour = hand.GetComponent<TutorialHand>();
        Object* tail = Object::Create("Trail", &hand);
        handBehaviour->trail = tail->AddComponent<engine::TrailRenderer>();
        handBehaviour->paricles = tail->AddComponent<engine::ParticleSystem>();
        // With 0 nothing is made in advance, so the idle count stays 0 until a pointer has been
        // taken and given back. The tests use this to tell whether one was ever taken.
        pool->AddTemplate(hand, 0);
        Object& arrow = Pointer<TutorialArrow>("FloatingArrow", templates, "Body");
        // A straight curve gives the bob an even speed, so the tests can work out its height for
        // every frame.
        arrow.GetComponent<TutorialArrow>()->tweenerCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        pool->AddTemplate(arrow, 0);
        Object& frame = Pointer<FloatingFrame>("FloatingFrame", templates, "Border");
        auto* frameBehaviour = frame.GetComponent<FloatingFrame>();
        // Child 0 is the "Border" box that Pointer has just made; it carries the frame's size and
        // also its particles.
        frameBehaviour->sizeTransform = frame.Child(0)->GetComponent<engine::RectTransform>();
        frameBehaviour->part = frame.Child(0)->AddComponent<engine::ParticleSystem>();
        pool->AddTemplate(frame, 0);
        Object::Create("FloatingGUI")->AddComponent<FloatingGUI>();
        a = Object::Create("Owner A");
        b = Object::Create("Owner B");
        // One covers x 100 to 200 and y 200 to 250, with its centre at (150, 225). Two covers x
        // 500 to 700 and y 900 to 1000, with its centre at (600, 950). The expected positions
        // below are worked out from these.
        one = Box("One", root, {100, 200}, {100, 50});
        two = Box("Two", root, {500, 900}, {200, 100});
    }
    void TearDown() override {
        ResetPointers();
        UiTest::TearDown();
    }

    // Makes one template with a fade from 0 to 1, the behaviour T and an image as its first child.
    // Later additions, such as the hand's trail, come after that child, so Child(0) remains the
    // image.
    template <class T>
    Object& Pointer(const std::string& name, Object* parent, const std::string& child) {
        Object* o = &Box(name, parent, {0, 0}, {64, 64})->Owner();
        o->AddComponent<engine::CanvasGroup>();
        auto* fade = o->AddComponent<engine::TweenAlpha>();
        fade->from = 0.0f;
        fade->to = 1.0f;
        o->AddComponent<T>();
        Box(child, o, {0, 0}, {64, 64})->Owner().AddComponent<engine::UIImage>();
        return *o;
    }

    // Where the element stands in its parent's rectangle, and where a world point of the interface lies there.
    static Vector2 At(const FloatingElement* e) {
        const Vector3 p = e->GetTransform().LocalPosition();
        return {p.x, p.y};
    }
    // Converts through the rectangle the pointer belongs to at this moment, so the expected value
    // stays right after the pointer has moved into a sub-canvas.
    static Vector2 Local(const FloatingElement* e, Vector3 world) {
        const Vector3 p = e->canvasRectT->GetTransform().InverseTransformPoint(world);
        return {p.x, p.y};
    }
    // The boxes have their pivot at the lower left, so half the size added to this point gives the
    // centre.
    static Vector3 Corner(const engine::RectTransform* r) { return r->GetTransform().Position(); }
    // False for a missing pointer, and also when the pointer is active itself but something above
    // it is not.
    static bool Shows(const FloatingElement* e) { return e && e->Owner().ActiveInHierarchy(); }
    int Idle(const char* name) const { return pool->IdleCount(name); }

    engine::Canvas* canvas = nullptr;
    Object* root = nullptr;
    engine::SpawnPool* pool = nullptr;
    Object* a = nullptr;
    Object* b = nullptr;
    engine::RectTransform* one = nullptr;
    engine::RectTransform* two = nullptr;
};

// A macro and not a function, so that a failure is reported at the line of the test. Each argument
// is evaluated once, and the do-while makes the whole a single statement.
#define EXPECT_NEAR2(actual, expected)         \
    do {                                       \
        const Vector2 a_ = (actual);           \
        const Vector2 e_ = (expected);         \
        EXPECT_NEAR(a_.x, e_.x, 1e-3f) << "x"; \
        EXPECT_NEAR(a_.y, e_.y, 1e-3f) << "y"; \
    } while (false)

TEST_F(FloatingGUITest, HandBeginWithNoTargetOnlyHidesTheOwnersPointer) {
    FloatingGUI::ArrowShow(a, &one->GetTransform());
    ASSERT_TRUE(FloatingGUI::DoesExists(a));

    // Without a target no hand is made, yet the call still ends what the owner had: the arrow goes
    // back to the pool and both registers are empty.
    FloatingGUI::HandBegin(a, nullptr);
    EXPECT_FALSE(FloatingGUI::DoesExists(a));
    EXPECT_EQ(Idle("FloatingArrow"), 1);
    EXPECT_EQ(Idle("FloatingHand"), 0) << "no hand was ever taken";
    EXPECT_TRUE(FloatingGUI::Spawns.empty());
    EXPECT_TRUE(FloatingGUI::Shown.empty());
}

TEST_F(FloatingGUITest, ANewHandHoldsItsFirstTargetTwiceAndAnArrowReplacesIt) {
    FloatingGUI::HandBegin(a, &one->GetTransform(), &Easing::easeInSine);
    FloatingElement* hand = FloatingGUI::Get(a);
    ASSERT_TRUE(dynamic_cast<TutorialHand*>(hand));
    // The first target is stored twice, so the stretch from 0 to 1 starts and ends at the same
    // place. Each target appended later goes behind these two.
    ASSERT_EQ(hand->Targets.size(), 2u);
    EXPECT_EQ(hand->Targets[1].TargetTransform(), &one->GetTransform());
    EXPECT_EQ(hand->GetTransform().LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(FloatingGUI::GetTarget(a), &one->GetTransform());

    // An owner has only one pointer, so asking for an arrow first gives the hand back; the focus
    // passes to the arrow.
    FloatingGUI::ArrowShow(a, &two->GetTransform(), {}, 90.0f);
    FloatingElement* arrow = FloatingGUI::Get(a);
    ASSERT_TRUE(dynamic_cast<TutorialArrow*>(arrow));
    EXPECT_EQ(Idle("FloatingHand"), 1) << "the hand went back to the pool";
    ASSERT_EQ(FloatingGUI::Shown.size(), 1u);
    EXPECT_EQ(FloatingGUI::Shown[0].target.Get(), &two->Owner());
    EXPECT_NEAR(arrow->GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(FloatingGUI::active.Get(), arrow);
}

TEST_F(FloatingGUITest, OfTwoPointersOnOneTargetTheFirstActiveAndVisibleShows) {
    FloatingGUI::ArrowShow(a, &one->GetTransform());
    FloatingGUI::ArrowShow(b, &one->GetTransform());
    FloatingElement* first = FloatingGUI::Get(a);
    FloatingElement* second = FloatingGUI::Get(b);
    // Both pointers stand on the same target, so there is one entry with two pointers in its
    // anchor, and only one of the two shows.
    ASSERT_EQ(FloatingGUI::Shown.size(), 1u);
    EXPECT_EQ(FloatingGUI::Shown[0].anchor.Count(), 2u);
    EXPECT_TRUE(Shows(second)) << "the newest has the focus";
    EXPECT_FALSE(Shows(first));

    // Called without an owner, this drops the focus, and the order of registration decides.
    FloatingGUI::SetActive();
    EXPECT_TRUE(Shows(first)) << "without a focus the first registered shows";
    EXPECT_FALSE(Shows(second));

    FloatingGUI::Hide(a);
    EXPECT_TRUE(Shows(second)) << "hiding it shows the other";
    EXPECT_EQ(FloatingGUI::Shown[0].anchor.Count(), 1u);
}

TEST_F(FloatingGUITest, AHandKeepsTheFocusUntilItIsHidden) {
    FloatingGUI::HandBegin(a, &one->GetTransform());
    FloatingElement* hand = FloatingGUI::Get(a);
    // In the test before this one the newest pointer took the focus. Here a hand has it, so the
    // arrow is registered but neither active nor shown.
    FloatingGUI::ArrowShow(b, &two->GetTransform());
    FloatingElement* arrow = FloatingGUI::Get(b);
    ASSERT_TRUE(arrow);
    EXPECT_EQ(FloatingGUI::active.Get(), hand);
    EXPECT_FALSE(arrow->IsActive);
    EXPECT_FALSE(Shows(arrow)) << "registered but hidden";
    EXPECT_TRUE(Shows(hand));

    FloatingGUI::SetActive(b);
    EXPECT_EQ(FloatingGUI::active.Get(), hand) << "asking again changes nothing";

    // Hiding the hand leaves the focus empty instead of passing it on; the arrow becomes active
    // because no focus holds it back any more.
    FloatingGUI::Hide(a);
    EXPECT_EQ(FloatingGUI::active.Get(), nullptr);
    EXPECT_TRUE(arrow->IsActive);
    EXPECT_TRUE(Shows(arrow));
}

TEST_F(FloatingGUITest, AnInvisibleOwnersPointerStaysRegisteredAndFadesInWhenShownAgain) {
    FloatingGUI::ArrowShow(a, &one->GetTransform());
    FloatingElement* arrow = FloatingGUI::Get(a);
    auto* group = arrow->GetComponent<engine::CanvasGroup>();
    // Enough frames for the fade to reach its end, so the 0 found further down can only come from
    // a fade that has started again.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(arrow->alphaTweener->Duration(), 0.2f);

    FloatingGUI::SetVisible(a, false);
    EXPECT_FALSE(FloatingGUI::IsVisible(a));
    EXPECT_FALSE(Shows(arrow));
    EXPECT_EQ(FloatingGUI::Get(a), arrow);

    FloatingGUI::SetVisible(a, true);
    EXPECT_TRUE(Shows(arrow));
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f) << "the fade starts again";
    // The fade takes its first step a frame after it is played, so only one of these two frames
    // counts: 0.05 of 0.2 seconds gives 0.25.
    Frame(0.05f);
    Frame(0.05f);
    EXPECT_NEAR(group->Alpha(), 0.25f, 1e-3f);

    // A new pointer of an invisible owner starts hidden; forgetting the entry leaves that pointer's flag.
    FloatingGUI::SetVisible(b, false);
    FloatingGUI::ArrowShow(b, &two->GetTransform());
    EXPECT_FALSE(Shows(FloatingGUI::Get(b)));
    // An owner without an entry counts as visible, so IsVisible answers true again although the
    // pointer itself stays hidden.
    FloatingGUI::ClearVisible(b);
    EXPECT_TRUE(FloatingGUI::IsVisible(b));
    EXPECT_FALSE(FloatingGUI::Get(b)->IsVisible);
}

TEST_F(FloatingGUITest, CurrentTargetIsClampedAndAFractionGlidesAlongTheLeftTargetsEasing) {
    FloatingGUI::ArrowShow(a, &one->GetTransform());
    FloatingElement* arrow = FloatingGUI::Get(a);
    // Appending works on whatever pointer the owner has, here an arrow. It starts with a single
    // target, so two more make three with the indexes 0 to 2, and 5 is held at 2 as -1 is at 0.
    FloatingGUI::HandAppend(a, &two->GetTransform());
    FloatingGUI::HandAppend(a, &one->GetTransform());
    ASSERT_EQ(arrow->Targets.size(), 3u);
    arrow->CurrentTarget(5.0f);
    EXPECT_FLOAT_EQ(arrow->CurrentTarget(), 2.0f);
    arrow->CurrentTarget(-1.0f);
    EXPECT_FLOAT_EQ(arrow->CurrentTarget(), 0.0f);

    struct Case {
        Easing::EaseFunction easing;
        float fraction;
    };
    // Halfway between two targets the linear easing gives 0.5, and easeInSine gives 1 - cos(pi /
    // 4), about 0.293.
    for (const Case& c :
         {Case{&Easing::linear, 0.5f}, Case{&Easing::easeInSine, 1.0f - std::cos(0.25f * 3.14159265f)}}) {
        FloatingGUI::ArrowShow(a, &one->GetTransform());
        arrow = FloatingGUI::Get(a);
        // Set starts the list anew with this target and Add puts the second behind it. The second
        // has no easing of its own: between 0 and 1 the easing of the target on the left counts.
        arrow->Set(&one->GetTransform(), {}, c.easing);
        arrow->Add(&two->GetTransform(), {}, nullptr);
        arrow->CurrentTarget(0.5f);
        Frame();
        // From centre (150, 225) to centre (600, 950), the linear case ends at (375, 587.5),
        // before conversion into the pointer's own rectangle.
        const Vector2 from = Local(arrow, Corner(one) + Vector3(50, 25, 0));
        const Vector2 to = Local(arrow, Corner(two) + Vector3(100, 50, 0));
        EXPECT_NEAR2(At(arrow), from + (to - from) * c.fraction);
    }
}

TEST_F(FloatingGUITest, AnInterfaceTargetIsPointedAtByHalfSizesFromItsCentre) {
    struct Case {
        Vector3 offset;
        Vector3 stored;
    };
    // The offset counts in half sizes from the centre and is stored in units from the lower-left
    // corner. One is 100 by 50, so 1 in x gives 50 + 50 = 100, the right edge, and -1 in y gives
    // 25 - 25 = 0, the lower edge.
    for (const Case& c : {Case{{0, 0, 0}, {50, 25, 0}}, Case{{1, 0, 0}, {100, 25, 0}}, Case{{0, -1, 0}, {50, 0, 0}}}) {
        FloatingGUI::ArrowShow(a, &one->GetTransform(), c.offset);
        FloatingElement* arrow = FloatingGUI::Get(a);
        EXPECT_EQ(arrow->Offset(), c.stored);
        EXPECT_EQ(arrow->Space(), UISpace::ScreenSpace);
        Frame();
        EXPECT_NEAR2(At(arrow), Local(arrow, Corner(one) + c.stored));
    }
}

TEST_F(FloatingGUITest, APointerSitsRightAfterTheBranchOfItsTargetInsideTheHighestSubCanvas) {
    engine::RectTransform* window = Box("Window", root, {0, 0}, {720, 1280});
    auto* sorted = window->Owner().AddComponent<engine::Canvas>();
    // Only a canvas that overrides sorting has an order of its own; the pointer must take over the
    // 7 or it could end up behind the window.
    sorted->SetOverrideSorting(true);
    sorted->SetSortingOrder(7);
    engine::RectTransform* panel = Box("Panel", &window->Owner(), {0, 0}, {400, 400});
    engine::RectTransform* button = Box("Button", &panel->Owner(), {10, 10}, {80, 40});
    // A sibling behind the panel, so that a place right after the panel differs from a place at
    // the end of the window.
    Box("After", &window->Owner(), {0, 0}, {10, 10});

    FloatingGUI::ArrowShow(a, &button->GetTransform());
    FloatingElement* arrow = FloatingGUI::Get(a);
    // The button lies inside the panel, so the pointer becomes the panel's neighbour and not the
    // button's: it draws above the whole panel but below "After".
    EXPECT_EQ(arrow->Owner().Parent(), &window->Owner());
    EXPECT_EQ(arrow->Owner().SiblingIndex(), panel->Owner().SiblingIndex() + 1);
    EXPECT_EQ(arrow->canvasRectT.Get(), window);
    EXPECT_TRUE(arrow->ownCanvas->OverrideSorting());
    EXPECT_EQ(arrow->ownCanvas->SortingOrder(), 7);

    // Back in the pool and out for a target outside any sub-canvas: the sorting is its own again.
    FloatingGUI::ArrowShow(a, &one->GetTransform());
    arrow = FloatingGUI::Get(a);
    EXPECT_EQ(arrow->Owner().Parent(), root);
    EXPECT_EQ(arrow->Owner().SiblingIndex(), one->Owner().SiblingIndex() + 1);
    EXPECT_FALSE(arrow->ownCanvas->OverrideSorting());
    EXPECT_EQ(arrow->ownCanvas->SortingOrder(), 0);
}

// The clean-up used to leave the returned pointer with its owner: the pool gave the object to the next owner,
// and hiding the old owner took it away from the new one.
TEST_F(FloatingGUITest, APointerReturnedByTheCleanUpIsNoLongerItsOwners) {
    // Creates a visibility entry on purpose, so the test can see that the clean-up leaves it
    // alone.
    FloatingGUI::SetVisible(a, true);
    FloatingGUI::ArrowShow(a, &one->GetTransform());
    engine::Ref<FloatingElement> arrow = FloatingGUI::Get(a);
    // The target dies between two frames, so until the next one the registers still name the
    // pointer for its owner.
    engine::DestroyNow(&one->Owner());
    EXPECT_TRUE(FloatingGUI::DoesExists(a)) << "returned only after the frame";

    Frame();
    EXPECT_FALSE(FloatingGUI::DoesExists(a));
    EXPECT_EQ(FloatingGUI::Get(a), nullptr);
    EXPECT_EQ(FloatingGUI::GetTarget(a), nullptr);
    EXPECT_TRUE(FloatingGUI::Shown.empty());
    EXPECT_TRUE(FloatingGUI::Spawns.empty());
    EXPECT_EQ(FloatingGUI::active.Get(), nullptr);
    EXPECT_EQ(Idle("FloatingArrow"), 1);
    EXPECT_EQ(FloatingGUI::Visibility.size(), 1u) << "the visibility entry stays until cleared";

    // The single idle arrow is the one just returned, so the second owner gets the very object the
    // first one had.
    FloatingGUI::ArrowShow(b, &two->GetTransform());
    ASSERT_EQ(FloatingGUI::Get(b), arrow.Get()) << "the same pooled object";
    // The first owner has nothing any more, so hiding it must leave the second owner's pointer
    // spawned and showing.
    FloatingGUI::Hide(a);
    EXPECT_EQ(FloatingGUI::Get(b), arrow.Get());
    EXPECT_TRUE(Shows(arrow.Get()));
    EXPECT_TRUE(pool->IsSpawned(arrow->Owner()));
}

// The pointer's first target dies while it still has another: it follows the other, and hiding it must take it
// out of the dead target's anchor too, or the clean-up would return it again once somebody else has it.
TEST_F(FloatingGUITest, AHiddenPointerLeavesTheAnchorOfItsDeadFirstTarget) {
    FloatingGUI::ArrowShow(a, &one->GetTransform());
    // With a second target the pointer survives the death of the first, and GetTarget then answers
    // with the live one.
    FloatingGUI::HandAppend(a, &two->GetTransform());
    engine::Ref<FloatingElement> arrow = FloatingGUI::Get(a);
    engine::DestroyNow(&one->Owner());
    Frame();
    ASSERT_TRUE(FloatingGUI::DoesExists(a)) << "a live target is left";
    EXPECT_EQ(FloatingGUI::GetTarget(a), &two->GetTransform());

    FloatingGUI::Hide(a);
    // Empty means that the anchor under the dead target has been given up as well, although
    // GetTarget had already moved on.
    EXPECT_TRUE(FloatingGUI::Shown.empty());
    engine::RectTransform* three = Box("Three", root, {0, 0}, {10, 10});
    FloatingGUI::ArrowShow(b, &three->GetTransform());
    ASSERT_EQ(FloatingGUI::Get(b), arrow.Get());
    // Runs the clean-up directly, now that the arrow belongs to the second owner; a leftover
    // anchor would take it away here.
    FloatingGUI::CheckUnused();
    EXPECT_EQ(FloatingGUI::Get(b), arrow.Get());
    EXPECT_TRUE(pool->IsSpawned(arrow->Owner()));
}

TEST_F(FloatingGUITest, AHandRestsOnItsFirstTargetThenGlidesToItsLastAndStartsAgain) {
    FloatingGUI::HandBegin(a, &one->GetTransform());
    // The targets are now One, One and Two, so the hand's position runs from 0 to 2 and covers
    // ground only between 1 and 2.
    FloatingGUI::HandAppend(a, &two->GetTransform());
    auto* hand = dynamic_cast<TutorialHand*>(FloatingGUI::Get(a));
    ASSERT_TRUE(hand && hand->tweener);
    float highest = 0.0f;
    bool restarted = false;
    for (int frame = 1; frame <= 100; ++frame) {
        Frame(0.05f);
        // The fade in lasts half a second, ten frames of 0.05, so the first nine must still find
        // the hand on its first target.
        if (frame <= 9) {
            EXPECT_FLOAT_EQ(hand->CurrentTarget(), 0.0f) << "fading in, frame " << frame;
        }
        if (frame == 20) {
            // The glide starts at -0.1 and gains 1.5 * 0.05 = 0.075 a frame, so nine frames bring
            // it to 0.575. The tolerance of 0.16 allows two frames more or less.
            EXPECT_NEAR(hand->CurrentTarget(), 1.5f * 0.05f * 9 - 0.1f, 0.16f);
        }
        // Back at 0 after having reached 2 means that the hand has begun a new round.
        if (highest == 2.0f && hand->CurrentTarget() == 0.0f) restarted = true;
        highest = std::max(highest, hand->CurrentTarget());
    }
    EXPECT_FLOAT_EQ(highest, 2.0f) << "reached the last target";
    EXPECT_TRUE(restarted);
}

TEST_F(FloatingGUITest, AnArrowsFirstChildSwingsBackAndForthAtTwoRangesASecond) {
    FloatingGUI::ArrowShow(a, &one->GetTransform());
    // The bob moves only this child; the arrow itself stays at its target.
    Object* body = FloatingGUI::Get(a)->Owner().Child(0);
    // One frame first, so that `last` holds a height set by the bob and the first step measured is
    // a real one.
    Frame(0.05f);
    float last = body->GetTransform().LocalPosition().y;
    int up = 0, down = 0;
    float lowest = last, highest = last;
    for (int frame = 0; frame < 40; ++frame) {
        Frame(0.05f);
        const float height = body->GetTransform().LocalPosition().y;
        const float step = height - last;
        // 0.1 of the swing a frame, 4 of its 40 units; the frame of a turn goes there and back.
        EXPECT_TRUE(std::fabs(std::fabs(step) - 4.0f) < 1e-3f || std::fabs(step) < 1e-3f) << step;
        // Adds 1 or 0. A frame in which the bob turns may end near where it began and then counts
        // for neither direction.
        up += step > 1.0f;
        down += step < -1.0f;
        lowest = std::min(lowest, height);
        highest = std::max(highest, height);
        // The width follows the height: 0.9 at -20, 1.0 in the middle and 1.1 at 20.
        EXPECT_NEAR(body->GetTransform().LocalScale().x, 0.9f + 0.2f * (height + 20.0f) / 40.0f, 1e-3f);
        last = height;
    }
    // 40 frames of 4 units make 160 units, four swings of 40, so about 20 frames go each way; 10
    // leaves room for the turns.
    EXPECT_GE(up, 10);
    EXPECT_GE(down, 10);
    EXPECT_GE(lowest, -20.0f);
    EXPECT_LE(highest, 20.0f);
    // A frame need not fall exactly on a turn, so up to one step of 4 may be missing at each end:
    // 40 - 8 = 32.
    EXPECT_GE(highest - lowest, 32.0f);
}

// A hand with a single point, on 0.1 s frames: it rests while it fades in over half a second, glides on the spot
// with its trail and sparks for as long as t takes from -0.1 to 0.1 at 1.5 a second, lets go and fades out over
// half a second, and rests again. Trail and sparks run exactly while it glides.
TEST_F(FloatingGUITest, AHandOnOnePointRestsGlidesOnTheSpotAndLeavesOnTheClock) {
    FloatingGUI::HandBegin(a, &one->GetTransform());
    auto* hand = dynamic_cast<TutorialHand*>(FloatingGUI::Get(a));
    ASSERT_TRUE(hand && hand->tweener && hand->trail && hand->paricles);
    // Replaces the doubled target that HandBegin stored, so the hand is left with a single point.
    hand->Set(&one->GetTransform(), {}, nullptr);
    ASSERT_EQ(hand->Targets.size(), 1u);
    // Called again after the list has changed, so that the frames counted below start with a fresh
    // round.
    hand->OnShow();
    std::string phases;
    std::vector<float> alphas;
    for (int frame = 0; frame < 20; ++frame) {
        // The state is read before the frame is run, so entry 0 shows the hand before it has taken
        // any step.
        const bool gliding = hand->trail->Emitting();
        EXPECT_EQ(hand->paricles->IsPlaying(), gliding) << frame;
        // M stands for gliding. Otherwise the direction of the fade tells the rest before the
        // glide, R, from the leaving after it, L.
        phases += gliding ? 'M' : (hand->tweener->CurrentDirection() == engine::Tween::Direction::Forward ? 'R' : 'L');
        alphas.push_back(hand->tweener->Value());
        EXPECT_FLOAT_EQ(hand->CurrentTarget(), 0.0f) << "a single point clamps every t";
        Frame(0.1f);
    }
    // The fade takes its first step a frame after it is played and the routine sees it end a frame after its
    // last step: seven frames of rest around five of fading, two of gliding (t at -0.1 and 0.05), seven of
    // leaving, and the next round.
    EXPECT_EQ(phases, "RRRRRRRMMLLLLLLLRRRR");
    // A step of 0.1 s in a fade of half a second changes the value by 0.2. The two entries of 0 at
    // the start and the four of 1 around the glide are the waiting frames between the fades; the
    // last entry belongs to the next round.
    const std::vector<float> fading = {0, 0, 0.2f, 0.4f, 0.6f, 0.8f, 1, 1, 1, 1, 0.8f, 0.6f, 0.4f, 0.2f, 0, 0, 0, 0.2f};
    for (size_t i = 0; i < fading.size(); ++i)
        EXPECT_NEAR(alphas[i], fading[i], 1e-4f) << "frame " << i;
}

// The bob reaches its ends every half second: the top with the first child stretched sideways, the bottom with it
// stretched upwards. Eighths of a second add up exactly, so no step is lost to rounding at the ends; the end of a
// swing shows for its frame before the bob turns.
TEST_F(FloatingGUITest, AnArrowReachesTheEndsOfItsBobEveryHalfSecond) {
    FloatingGUI::ArrowShow(a, &one->GetTransform());
    auto* arrow = dynamic_cast<TutorialArrow*>(FloatingGUI::Get(a));
    ASSERT_NE(arrow, nullptr);
    engine::Transform& body = arrow->Owner().Child(0)->GetTransform();
    // Each round runs four frames of an eighth, half a second, which at two ranges a second is one
    // whole swing of 40 units. Odd rounds therefore end at 20, even ones at -20.
    for (int swing = 1; swing <= 6; ++swing) {
        for (int i = 0; i < 4; ++i)
            Frame(0.125f);
        SCOPED_TRACE("after " + std::to_string(swing * 0.5f) + " s");
        const bool top = swing % 2 == 1;
        EXPECT_NEAR(body.LocalPosition().y, top ? 20.0f : -20.0f, 1e-3f);
        EXPECT_NEAR(body.LocalScale().x, top ? 1.1f : 0.9f, 1e-4f);
        EXPECT_NEAR(body.LocalScale().y, top ? 0.9f : 1.1f, 1e-4f);
    }
}

// ---- the frame ----

TEST_F(FloatingGUITest, AFrameIsPaddedAroundAnInterfaceElementAndItsBorderReachesFurther) {
    // Two is 200 by 100, and the padding reads left, bottom, right, top. Each axis grows by the
    // sum of its two sides, and the centre moves by half their difference: 5 below and 15 above
    // give a height of 120 and a shift of 5 upwards.
    struct Case {
        Vector4 padding;
        Vector2 size;
        Vector2 shift;
    };
    for (const Case& c : {Case{{10, 0, 10, 0}, {220, 100}, {0, 0}}, Case{{20, 0, 0, 0}, {220, 100}, {-10, 0}},
                          Case{{0, 5, 0, 15}, {200, 120}, {0, 5}}}) {
        FloatingGUI::FrameShow(a, &two->GetTransform(), {}, c.padding);
        auto* frame = dynamic_cast<FloatingFrame*>(FloatingGUI::Get(a));
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->Padding, c.padding);
        Frame();
        EXPECT_NEAR2(frame->sizeTransform->Size(), c.size);
        EXPECT_NEAR2(At(frame), Local(frame, Corner(two) + Vector3(100, 50, 0)) + c.shift);
        // The particles' shape is 40 larger than the frame on each axis, 20 on every side.
        EXPECT_EQ(frame->part->ShapeScale(), Vector3(c.size.x + 40, c.size.y + 40, 0));
    }
}

TEST_F(FloatingGUITest, AFrameOnTheSameObjectTwiceIsNotEased) {
    FloatingGUI::FrameShow(a, &two->GetTransform(), {}, {});
    auto* frame = dynamic_cast<FloatingFrame*>(FloatingGUI::Get(a));
    // This easing answers 0 whatever it is given, yet the frame must keep Two's own 200 by 100
    // around its centre.
    frame->Set(&two->GetTransform(), {}, [](float, float, float) { return 0.0f; });
    frame->Add(&two->GetTransform(), {}, nullptr);
    frame->CurrentTarget(0.5f);
    Frame();
    EXPECT_NEAR2(frame->sizeTransform->Size(), Vector2(200, 100));
    EXPECT_NEAR2(At(frame), Local(frame, Corner(two) + Vector3(100, 50, 0)));
}

TEST_F(FloatingGUITest, AWorldTargetWithoutABoxGetsOnlyThePaddingAtItsPoint) {
    // A world target reaches the interface through a camera, so the test sets up one tagged as the
    // main camera, ten units in front of the plane of the target.
    Object* eye = Object::Create("Eye");
    eye->SetTag("MainCamera");
    eye->GetTransform().SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    Object* post = Object::Create("Post");
    post->GetTransform().SetPosition({1, 2, 0});

    // For a world target the offset is in world units, not half sizes: (1, 2, 0) plus (0, 1, 0)
    // gives the point (1, 3, 0). With no box to measure, the size is the padding alone, 6 + 6 by 4
    // + 4.
    FloatingGUI::FrameShow(a, &post->GetTransform(), {0, 1, 0}, {6, 4, 6, 4});
    auto* frame = dynamic_cast<FloatingFrame*>(FloatingGUI::Get(a));
    EXPECT_EQ(frame->Space(), UISpace::WorldSpace);
    Frame();
    EXPECT_NEAR2(frame->sizeTransform->Size(), Vector2(12, 8));
    const Vector3 seen = camera->WorldToScreenPoint({1, 3, 0});
    // The depth that the camera returns is dropped, since the place in the interface is flat.
    EXPECT_NEAR2(At(frame), Local(frame, {seen.x, seen.y, 0}));
}

TEST_F(FloatingGUITest, ABoxListsItsCornersXFirstThenZThenY) {
    // Centre and half sizes go in, so the box runs from 0 to 2, 4 and 6. The index adds 1 for the
    // far side in x, 2 in z and 4 in y: entry 5 is 1 + 4, far in x and y but near in z.
    FloatingFrame::ListBounds({1, 2, 3}, {1, 2, 3});
    EXPECT_EQ(FloatingFrame::boxPointList[0], Vector3(0, 0, 0));
    EXPECT_EQ(FloatingFrame::boxPointList[1], Vector3(2, 0, 0));
    EXPECT_EQ(FloatingFrame::boxPointList[2], Vector3(0, 0, 6));
    EXPECT_EQ(FloatingFrame::boxPointList[5], Vector3(2, 4, 0));
    EXPECT_EQ(FloatingFrame::boxPointList[7], Vector3(2, 4, 6));
    const engine::Matrix4x4 moved = engine::Matrix4x4::Translate({10, 0, 0});
    // The list is static and overwritten by each call. The matrix is applied to the finished
    // corners: the first, (-1, -1, -1), moves by 10 in x to (9, -1, -1).
    FloatingFrame::ListBounds({0, 0, 0}, {1, 1, 1}, &moved);
    EXPECT_EQ(FloatingFrame::boxPointList[0], Vector3(9, -1, -1));
}

}  // namespace
