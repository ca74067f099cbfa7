#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

// Lets the animation events of one animator drive another one.
class AnimationInAnimation : public engine::Behaviour {
public:
    // The animator driven.
    engine::Ref<engine::Animator> anim;

    void SwitchAnimation(const std::string& state);
    // An event carries one argument, so this one is for code only.
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);

    static void Describe(engine::ClassBuilder<AnimationInAnimation>& c);
};
