#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"

namespace engine {
class Object;
class ParticleSystem;
class TrailRenderer;
}  // namespace engine

// Draws a trail and sparkles under the finger while the player swipes the town.
class UISwipeTrail : public engine::Behaviour {
public:
    // Swipe steps after a press before anything is drawn: the first one only brings the trail under the finger,
    // so it never streaks in from where the last swipe ended.
    static constexpr int kStepsBeforeEmitting = 2;

    UISwipeTrail() = default;
    // A copy listens for itself once enabled.
    UISwipeTrail(const UISwipeTrail& other);

    static void Describe(engine::ClassBuilder<UISwipeTrail>& c);

    engine::Ref<engine::TrailRenderer> Trail;
    engine::Ref<engine::ParticleSystem> Particles;
    // The trail's object, taken at creation.
    engine::Ref<engine::Object> trailTransform;
    // Swipe steps left before emitting.
    int timeout = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPress();
    void OnSwipeStep();
    void SetEmitting(bool on);
    void FollowPointer();

    Callback<void()>::Token pressToken_;
    Callback<void()>::Token swipeToken_;
};
