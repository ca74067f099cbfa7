#include "visuals/AnimationEventPasser.h"

#include <utility>

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(AnimationEventPasser, engine::Behaviour)

void AnimationEventPasser::Describe(engine::ClassBuilder<AnimationEventPasser>& c) {
    c.Field("singleUse", &AnimationEventPasser::singleUse)
        .Operation("SendAnimationEvent", &AnimationEventPasser::SendAnimationEvent);
}

void AnimationEventPasser::SendAnimationEvent() {
    if (!OnAnimationEvent) return;
    if (!singleUse) {
        // A copy, so that a callback that replaces itself is not destroyed while it runs.
        std::function<void()> call = OnAnimationEvent;
        call();
        return;
    }
    // Taken out before the call: a callback that sets a new one keeps it, and one that destroys this behaviour
    // leaves nothing to clear afterwards.
    std::function<void()> call = std::exchange(OnAnimationEvent, nullptr);
    call();
}
