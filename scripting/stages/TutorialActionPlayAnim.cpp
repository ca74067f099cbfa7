/*
 * Drives the animators of the stage's targets and ends the stage in the same call. Begin hashes
 * the authored name once and hands the hash to PlayOn for each object. PlayOn looks for an active
 * animator and then acts by UsageMode. An object without one is logged and passed over, so it does
 * not keep the others from being served or the stage from completing.
 */
#include "scripting/stages/TutorialActionPlayAnim.h"

#include "engine/anim/Animator.h"
#include "engine/anim/NameHash.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "scripting/stages/StageTargets.h"

REGISTER_CLASS(TutorialActionPlayAnim, TutorialAction)

void TutorialActionPlayAnim::Describe(engine::ClassBuilder<TutorialActionPlayAnim>& c) {
    c.Constant("Name", "Visual/PlayAnim")
        .Field("AnimationName", &TutorialActionPlayAnim::AnimationName)
        .Field("UsageMode", &TutorialActionPlayAnim::UsageMode)
        .Field("IsEnabled", &TutorialActionPlayAnim::IsEnabled)
        .Field("Value", &TutorialActionPlayAnim::Value);
}

void TutorialActionPlayAnim::Begin() {
    // The one hash stands for a state or for a parameter, depending on UsageMode.
    const int32_t hash = engine::NameHash::Of(AnimationName);
    for (engine::Object* object : StageTargets::Objects(*this))
        PlayOn(*object, hash);
    // Outside the loop, so a stage with no targets completes too.
    Complete();
}

void TutorialActionPlayAnim::PlayOn(engine::Object& object, int32_t hash) {
    engine::Animator* animator = StageTargets::FirstActiveAnimator(object);
    if (!animator) {
        engine::Log::Warning("Object " + object.Name() + " does not have an animation controller", this);
        return;
    }
    switch (UsageMode) {
        case Mode::Animation:
            // Asked first, so a name that layer 0 lacks ends in a warning naming the object
            // instead of a Play call.
            if (animator->HasState(0, hash)) {
                animator->Play(hash, 0);
            } else {
                engine::Log::Warning("Object " + object.Name() + " does not have animaion with name " + AnimationName,
                                     this);
            }
            break;
        case Mode::Trigger:
            animator->SetTrigger(hash);
            break;
        case Mode::Bool:
            animator->SetBool(hash, IsEnabled);
            break;
        case Mode::Float:
            animator->SetFloat(hash, Value);
            break;
    }
}
