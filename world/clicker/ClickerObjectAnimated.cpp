/*
 * Plays named animations over the collectible's life: one on spawn, random idle ones while
 * enabled, and one on collection ahead of the base's squash-out. IdleLoop starts with each enable
 * and is stopped on disable or on a tap. OnCollected only starts the click animation and a timer;
 * the exit itself stays with the base class.
 */
#include "world/clicker/ClickerObjectAnimated.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/time/Random.h"

REGISTER_CLASS(ClickerObjectAnimated, ClickerObject)

namespace {

// The list must not be empty; the callers check that first.
const std::string& Draw(const std::vector<std::string>& names) {
    return names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
}

}  // namespace

void ClickerObjectAnimated::Describe(engine::ClassBuilder<ClickerObjectAnimated>& c) {
    c.Field("AnimationChangeTimer", &ClickerObjectAnimated::AnimationChangeTimer)
        .Field("DestroyTimeout", &ClickerObjectAnimated::DestroyTimeout)
        .Field("SpawnAnims", &ClickerObjectAnimated::SpawnAnims)
        .Field("IdleAnims", &ClickerObjectAnimated::IdleAnims)
        .Field("ClickAnims", &ClickerObjectAnimated::ClickAnims)
        .Field("mechanim", &ClickerObjectAnimated::mechanim);
}

void ClickerObjectAnimated::Awake() {
    ClickerObject::Awake();
    if (!mechanim) mechanim = Owner().GetComponentInChildren<engine::Animator>(true);
}

void ClickerObjectAnimated::OnEnable() {
    ClickerObject::OnEnable();
    if (!IdleAnims.empty()) StartRoutine(IdleLoop());
}

void ClickerObjectAnimated::OnDisable() {
    StopAllRoutines();
    ClickerObject::OnDisable();
}

engine::Routine ClickerObjectAnimated::IdleLoop() {
    co_await engine::Wait::EndOfFrame();
    for (;;) {
        co_await engine::Wait::Seconds(AnimationChangeTimer.GetRandom());
        // Checked again after the pause, since the list may have been emptied meanwhile.
        if (IdleAnims.empty()) co_return;
        if (engine::Animator* animator = mechanim.Get()) animator->Play(Draw(IdleAnims));
    }
}

void ClickerObjectAnimated::OnInit() {
    ClickerObject::OnInit();
    if (engine::Animator* animator = mechanim.Get(); animator && !SpawnAnims.empty()) animator->Play(SpawnAnims);
}

void ClickerObjectAnimated::OnCollected() {
    IsClickable(false);
    // Stops the idle loop, which could replace the click animation. It must come before
    // SquashOutLater, which starts a routine of its own.
    StopAllRoutines();
    engine::Animator* animator = mechanim.Get();
    // With no animation to wait for, the exit starts at once.
    if (!animator) {
        ClickerObject::OnCollected(true);
        return;
    }
    if (!ClickAnims.empty()) animator->Play(Draw(ClickAnims));
    SquashOutLater(DestroyTimeout);
}
