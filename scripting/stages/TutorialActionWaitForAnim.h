#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "scripting/tutorial/TutorialAction.h"

namespace engine {
class Animator;
}

// Waits until the first animated target has played its current animation cycle to the end, and Offset more.
class TutorialActionWaitForAnim : public TutorialAction {
public:
    float Offset = 0.0f;

    TutorialActionWaitForAnim() = default;
    TutorialActionWaitForAnim(const TutorialActionWaitForAnim& other) : TutorialAction(other), Offset(other.Offset) {}

    static void Describe(engine::ClassBuilder<TutorialActionWaitForAnim>& c);

protected:
    void Begin() override;

private:
    engine::Animator* FindAnimator();
    engine::Routine WaitForCycle(engine::Ref<engine::Animator> animator);

    engine::RoutineHandle wait_;
};
