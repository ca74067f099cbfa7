/*
 * Forwards state changes, bools and triggers to a separately assigned animator; the reference is
 * tested at each call, so a call does nothing while no animator is set or after it is gone.
 */
#include "visuals/AnimationInAnimation.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(AnimationInAnimation, engine::Behaviour)

void AnimationInAnimation::Describe(engine::ClassBuilder<AnimationInAnimation>& c) {
    c.Field("anim", &AnimationInAnimation::anim)
        .Operation("SwitchAnimation", &AnimationInAnimation::SwitchAnimation)
        .Operation("SetTrigger", &AnimationInAnimation::SetTrigger);
}

void AnimationInAnimation::SwitchAnimation(const std::string& state) {
    if (anim) anim->Play(state);
}

void AnimationInAnimation::SetBool(const std::string& name, bool value) {
    if (anim) anim->SetBool(name, value);
}

void AnimationInAnimation::SetTrigger(const std::string& name) {
    if (anim) anim->SetTrigger(name);
}
