/*
 * Gives one speed to the first active animator of each target object. StageTargets supplies both
 * the objects and the choice of animator. An object without one gets a warning, and the loop goes
 * on to the rest.
 */
#include "scripting/stages/TutorialActionSetAnimSpeed.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/InvariantNumber.h"
#include "scripting/stages/StageTargets.h"

REGISTER_CLASS(TutorialActionSetAnimSpeed, TutorialAction)

void TutorialActionSetAnimSpeed::Describe(engine::ClassBuilder<TutorialActionSetAnimSpeed>& c) {
    c.Constant("Name", "Visual/SetAnimSpeed").Field("Speed", &TutorialActionSetAnimSpeed::Speed);
}

std::string TutorialActionSetAnimSpeed::Autoname() {
    return "SetAnimSpeed: " + InvariantNumber::Format(Speed);
}

void TutorialActionSetAnimSpeed::Begin() {
    for (engine::Object* object : StageTargets::Objects(*this)) {
        if (engine::Animator* animator = StageTargets::FirstActiveAnimator(*object)) {
            animator->SetSpeed(Speed);
        } else {
            engine::Log::Warning("Object " + object->Name() + " does not have animator components!", this);
        }
    }
    // Comes after the loop, so an empty list of targets completes too.
    Complete();
}
