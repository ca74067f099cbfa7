#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "gui/Icons.h"
#include "gui/markers/FloatingElement.h"

namespace engine {
class ParticleSystem;
class TrailRenderer;
class TweenAlpha;
class UIImage;
}  // namespace engine

// The tutorial's hand: it fades in on its first target, presses and glides along its targets, fades out and
// starts again for as long as it is shown.
class TutorialHand : public FloatingElement {
public:
    static constexpr float kFadeSeconds = 0.5f;
    // Targets per second of the glide.
    static constexpr float kGlideSpeed = 1.5f;
    // Where the glide starts, a little before the first target, and how far short of the last it stops.
    static constexpr float kGlideStart = -0.1f;
    static constexpr float kGlideEndShort = 0.9f;

    // The hand's picture; the first image below the hand when none is authored.
    engine::Ref<engine::UIImage> img;
    // The hand's own fade, on the picture's object; made the first time the hand is enabled.
    engine::Ref<engine::TweenAlpha> tweener;
    // Shown while the hand glides; either may be left out.
    engine::Ref<engine::TrailRenderer> trail;
    engine::Ref<engine::ParticleSystem> paricles;

    void OnShow() override;
    void OnHide() override;

    static void Describe(engine::ClassBuilder<TutorialHand>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Restart();
    void Stop();
    void ShowIcon(Icons icon);
    // The trail and the particles on while the hand glides, off while it rests.
    void Effects(bool gliding);
    bool Fading() const;
    engine::Routine Animate();

    engine::RoutineHandle animation_;
};
