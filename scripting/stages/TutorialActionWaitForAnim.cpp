/*
 * Holds the script until an animation cycle ends. Begin looks for an animator and hands it to the
 * WaitForCycle routine, which completes the stage; with no animator the stage completes at once.
 * The routine's handle is kept in wait_ so that a later run can stop it.
 */
#include "scripting/stages/TutorialActionWaitForAnim.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "entities/EntityBase.h"
#include "scripting/stages/StageTargets.h"

REGISTER_CLASS(TutorialActionWaitForAnim, TutorialAction)

void TutorialActionWaitForAnim::Describe(engine::ClassBuilder<TutorialActionWaitForAnim>& c) {
    c.Constant("Name", "Visual/WaitForAnim").Field("Offset", &TutorialActionWaitForAnim::Offset);
}

// Entity targets come before interface targets; empty references and targets without an animator
// are passed over.
engine::Animator* TutorialActionWaitForAnim::FindAnimator() {
    if (EntityList* entities = Targets()) {
        for (const engine::Ref<EntityBase>& entity : *entities) {
            if (auto* animator = entity ? entity->GetViewComponentInChildren<engine::Animator>() : nullptr)
                return animator;
        }
    }
    if (ObjectList* objects = UITargets()) {
        for (const engine::Ref<engine::Object>& object : *objects) {
            if (engine::Animator* animator = object ? StageTargets::FirstActiveAnimator(*object) : nullptr)
                return animator;
        }
    }
    return nullptr;
}

void TutorialActionWaitForAnim::Begin() {
    // A wait left over from an earlier run of this stage must not end this one.
    StopRoutine(wait_);
    engine::Animator* animator = FindAnimator();
    if (!animator) {
        Complete();
        return;
    }
    wait_ = StartRoutine(WaitForCycle(animator));
}

engine::Routine TutorialActionWaitForAnim::WaitForCycle(engine::Ref<engine::Animator> animator) {
    co_await engine::Wait::NextFrame();
    float rest = 0.0f;
    // The animator may have gone during the frame waited; then only Offset is left to wait.
    if (animator) {
        const engine::Animator::StateInfo state = animator->CurrentState(0);
        // Looping states count past 1: at 2.25 with a length of 2, the cycle is 0.25 and the rest
        // 1.5 seconds.
        const float cycle = state.normalizedTime - std::floor(state.normalizedTime);
        rest = state.length * (1.0f - cycle);
    }
    co_await engine::Wait::Seconds(Offset + rest);
    Complete();
}
