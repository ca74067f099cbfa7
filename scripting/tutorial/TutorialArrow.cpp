/*
 * Swings the arrow's first child with a tween that reports through callbacks. OnEnable builds the
 * tween, its step callback poses the child through ApplyBob, and its finish callback only notes
 * the turn, which Update then starts, so the swing repeats while both keep running.
 */
#include "scripting/tutorial/TutorialArrow.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/RectTransformUtility.h"
#include "visuals/FloatLinearTweener.h"

REGISTER_CLASS(TutorialArrow, FloatingElement)

namespace {

// Half a second a swing.
constexpr float kBobSpeed = 2.0f;

}  // namespace

void TutorialArrow::Describe(engine::ClassBuilder<TutorialArrow>& c) {
    c.Field("tweenerCurve", &TutorialArrow::tweenerCurve)
        .Field("fromScale", &TutorialArrow::fromScale)
        .Field("toScale", &TutorialArrow::toScale)
        .Field("fromPosition", &TutorialArrow::fromPosition)
        .Field("toPosition", &TutorialArrow::toPosition);
}

void TutorialArrow::OnEnable() {
    FloatingElement::OnEnable();
    // Removed before the new one is made, so two tweens never pose the child together.
    engine::DestroyNow(tweener.Get());
    tweener = nullptr;
    engine::Object* child = Owner().Child(0);
    if (!child) return;
    auto* bob = child->AddComponent<FloatLinearTweener>();
    // The callbacks hold a Ref and look it up each time, so a call after the arrow is gone does
    // nothing.
    engine::Ref<TutorialArrow> self(this);
    turnPending_ = false;
    bob->Set(
        0.0f, 0.0f, 1.0f, kBobSpeed, kBobSpeed,
        [self](float value) {
            if (TutorialArrow* arrow = self.Get()) arrow->ApplyBob(value);
        },
        [self](bool forward) {
            if (TutorialArrow* arrow = self.Get()) {
                arrow->turnPending_ = true;
                arrow->turnForward_ = !forward;
            }
        });
    tweener = bob;
    bob->PlayForward();
}

void TutorialArrow::Update() {
    if (!turnPending_) return;
    turnPending_ = false;
    if (FloatLinearTweener* bob = tweener.Get()) turnForward_ ? bob->PlayForward() : bob->PlayReverse();
}

void TutorialArrow::ApplyBob(float value) {
    engine::Object* child = Owner().Child(0);
    if (!child) return;
    // With the default fields a = 0.5 gives scale (1, 1, 1) and position (0, 0, 0), the middle of
    // the swing.
    const float a = tweenerCurve.Evaluate(value);
    child->GetTransform().SetLocalScale(engine::Vector3::Lerp(fromScale, toScale, a));
    engine::RectTransformUtility::SetLocalPosition(*child, engine::Vector3::Lerp(fromPosition, toPosition, a));
}
