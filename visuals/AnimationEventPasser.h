#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// Turns an animation event into a call of code: the code that plays the animation sets the callback, and the
// authored event calls SendAnimationEvent.
class AnimationEventPasser : public engine::Behaviour {
public:
    // Drop the callback after the first event.
    bool singleUse = false;
    std::function<void()> OnAnimationEvent;

    void SendAnimationEvent();

    static void Describe(engine::ClassBuilder<AnimationEventPasser>& c);
};
