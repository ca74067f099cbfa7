/*
 * Hops a figure up and down while it is shown. Awake settles the target and records its scale;
 * OnEnable restores that scale, lets the base class pop and starts JumpAnimation, a routine that
 * repeats crouch, flight, landing and a random pause. The target can be destroyed during a wait,
 * so it is checked again before its next use.
 */
#include "visuals/AnimJumping.h"

#include <numbers>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/time/FrameTime.h"
#include "engine/time/Random.h"
#include "visuals/TweenScaleMulti.h"

REGISTER_CLASS(AnimJumping, PopOnEnable)

using engine::Vector3;

namespace {

// Ends at the scale the take-off starts from, so one runs into the other without a jerk.
const std::vector<Vector3>& CrouchStages() {
    static const std::vector<Vector3> stages{Vector3::One(), {1.05f, 0.95f, 1.05f}};
    return stages;
}
const std::vector<Vector3>& TakeOffStages() {
    static const std::vector<Vector3> stages{{1.05f, 0.95f, 1.05f}, {0.9f, 1.15f, 0.9f}, {0.95f, 1.1f, 0.95f}};
    return stages;
}
const std::vector<Vector3>& LandingStages() {
    static const std::vector<Vector3> stages{
        {1.05f, 0.95f, 1.05f}, {1.09f, 0.88f, 1.09f}, {0.98f, 1.05f, 0.98f}, Vector3::One()};
    return stages;
}

// Also false once the tween is gone, so a wait on it cannot outlast the tween.
bool Running(const engine::Ref<TweenScaleMulti>& tween) {
    return tween && tween->Enabled();
}

}  // namespace

void AnimJumping::Describe(engine::ClassBuilder<AnimJumping>& c) {
    c.Field("JumpHeight", &AnimJumping::JumpHeight).Field("JumpInLocalSpace", &AnimJumping::JumpInLocalSpace);
}

void AnimJumping::Awake() {
    // Authored figures may leave the target out; they jump themselves.
    if (!TransformTarget) TransformTarget = &Owner();
    baseScale = TransformTarget->GetTransform().LocalScale();
}

void AnimJumping::OnEnable() {
    if (!TransformTarget) return;
    engine::Transform& target = TransformTarget->GetTransform();
    // An earlier showing may have ended in mid-squash.
    target.SetLocalScale(baseScale);
    PopOnEnable::OnEnable();
    const Vector3 up = JumpInLocalSpace ? target.Up() : Vector3::Up();
    StartRoutine(JumpAnimation(TransformTarget, up * JumpHeight, true, baseScale));
}

engine::Routine AnimJumping::JumpAnimation(engine::Ref<engine::Object> target, float height, bool looped,
                                           std::optional<Vector3> baseScale) {
    return JumpAnimation(std::move(target), Vector3::Up() * height, looped, baseScale);
}

// Parameters are taken by value because the routine outlives the call.
engine::Routine AnimJumping::JumpAnimation(engine::Ref<engine::Object> target, Vector3 offset, bool looped,
                                           std::optional<Vector3> baseScale) {
    co_await engine::Wait::Seconds(engine::Random::Range(0.1f, 2.0f));
    if (!target) co_return;
    const Vector3 base = baseScale ? *baseScale : target->GetTransform().LocalScale();
    do {
        engine::Ref<TweenScaleMulti> crouch(TweenScaleMulti::Begin(*target, kCrouchTime, base, CrouchStages()));
        while (Running(crouch))
            co_await engine::Wait::NextFrame();
        if (!target) co_return;

        // Not waited for: the stretch plays during the flight.
        TweenScaleMulti::Begin(*target, kTakeOffTime, base, TakeOffStages());

        engine::Transform& transform = target->GetTransform();
        const Vector3 start = transform.LocalPosition();
        // The sine lifts by nothing at t = 0 and by the full offset at t = 0.5. With frames of 0.1
        // s, t grows by 0.15, so the last point set is at t = 0.9, still 0.31 of the offset up.
        for (float t = 0.0f; t <= 1.0f;) {
            transform.SetLocalPosition(start + offset * std::sin(std::numbers::pi_v<float> * t));
            t += engine::FrameTime::Current().Delta() * kFlightSpeed;
            co_await engine::Wait::NextFrame();
            if (!target) co_return;
        }
        // Removes that remainder, or the next hop would start from the raised position.
        transform.SetLocalPosition(start);

        engine::Ref<TweenScaleMulti> landing(TweenScaleMulti::Begin(*target, kLandingTime, base, LandingStages()));
        while (Running(landing))
            co_await engine::Wait::NextFrame();
        if (!target || !looped) co_return;

        co_await engine::Wait::Seconds(engine::Random::Range(1.0f, 4.0f));
        if (!target) co_return;
    } while (true);
}
