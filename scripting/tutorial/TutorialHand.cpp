/*
 * Plays the hand's endless round as one routine. OnEnable and OnShow both go through Restart,
 * which stops a running routine before starting another, so two of them never move the hand
 * together; OnDisable and OnHide just stop it. Picture, fade, trail and particles may each be
 * absent, and the round then runs without them.
 */
#include "scripting/tutorial/TutorialHand.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TweenAlpha.h"
#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/TrailRenderer.h"
#include "engine/routine/Wait.h"
#include "engine/time/FrameTime.h"
#include "engine/ui/UIImage.h"
#include "foundation/Extensions.h"

REGISTER_CLASS(TutorialHand, FloatingElement)

void TutorialHand::Describe(engine::ClassBuilder<TutorialHand>& c) {
    c.Field("img", &TutorialHand::img).Field("trail", &TutorialHand::trail).Field("paricles", &TutorialHand::paricles);
}

void TutorialHand::OnEnable() {
    FloatingElement::OnEnable();
    if (!img) img = Owner().GetComponentInChildren<engine::UIImage>(true);
    // Later enables find the fade and keep it, so components do not pile up on the picture's
    // object.
    if (!tweener && img) {
        auto* fade = img->Owner().AddComponent<engine::TweenAlpha>();
        fade->from = 0.0f;
        fade->to = 1.0f;
        fade->SetDuration(kFadeSeconds);
        tweener = fade;
    }
    Restart();
}

void TutorialHand::OnDisable() {
    Stop();
}

void TutorialHand::OnShow() {
    Restart();
}

void TutorialHand::OnHide() {
    Stop();
}

void TutorialHand::Restart() {
    Stop();
    // OnShow may find the object inactive; nothing starts then, and OnEnable starts the round
    // later.
    if (Owner().ActiveInHierarchy()) animation_ = StartRoutine(Animate());
}

void TutorialHand::Stop() {
    if (animation_.IsRunning()) StopRoutine(animation_);
    animation_ = {};
}

void TutorialHand::ShowIcon(Icons icon) {
    if (engine::UIImage* image = img.Get()) image->SetSprite(Extensions::GetSprite(icon));
}

void TutorialHand::Effects(bool gliding) {
    if (engine::TrailRenderer* tail = trail.Get()) tail->SetEmitting(gliding);
    if (engine::ParticleSystem* sparks = paricles.Get()) gliding ? sparks->Play() : sparks->Stop();
}

bool TutorialHand::Fading() const {
    // Without a fade this is false, so both waits in Animate end instead of hanging.
    const engine::TweenAlpha* fade = tweener.Get();
    return fade && fade->Enabled();
}

// Rests on the first target while it fades in, presses and glides to the last target, lets go and fades out.
engine::Routine TutorialHand::Animate() {
    while (true) {
        Effects(false);
        // Wipes what the last glide left, before the hand jumps back to the first target.
        if (engine::TrailRenderer* tail = trail.Get()) tail->Clear();
        ShowIcon(Icons::hand);
        CurrentTarget(0.0f);
        if (engine::TweenAlpha* fade = tweener.Get()) {
            fade->PlayForward();
            fade->ResetToBeginning();
        }
        co_await engine::Wait::EndOfFrame();
        while (Fading())
            co_await engine::Wait::NextFrame();

        Effects(true);
        ShowIcon(Icons::handPoint);
        // With three targets t runs from -0.1 to at most 2.1, about 1.5 seconds at 1.5 targets a
        // second; with none the bound is -0.9 and the body is skipped.
        for (float t = kGlideStart; t <= static_cast<float>(Targets.size()) - kGlideEndShort;
             t += engine::FrameTime::Current().Delta() * kGlideSpeed) {
            CurrentTarget(t);
            co_await engine::Wait::NextFrame();
        }

        Effects(false);
        ShowIcon(Icons::hand);
        if (engine::TweenAlpha* fade = tweener.Get()) fade->PlayReverse();
        // At least a frame a round, so that a hand without a fade cannot spin within one frame.
        do {
            co_await engine::Wait::NextFrame();
        } while (Fading());
    }
}
