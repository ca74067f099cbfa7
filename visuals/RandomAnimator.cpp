/*
 * Looks up the animator once at creation, then starts an endless routine that draws a random
 * value, fires the switch if there is one, and waits.
 */
#include "visuals/RandomAnimator.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/time/Random.h"

REGISTER_CLASS(RandomAnimator, engine::Behaviour)

void RandomAnimator::Describe(engine::ClassBuilder<RandomAnimator>& c) {
    c.Field("triggerInterval", &RandomAnimator::triggerInterval);
}

void RandomAnimator::TriggerInterval(float seconds) {
    triggerInterval = std::max(seconds, kMinInterval);
}

void RandomAnimator::Awake() {
    animator = Owner().GetComponent<engine::Animator>();
    gotSwitch = animator && animator->HasParameter(kSwitchHash);
    StartRoutine(Run());
}

void RandomAnimator::Feed() {
    const float value = engine::Random::Value();
    if (animator) animator->SetFloat(kRandomHash, value);
}

engine::Routine RandomAnimator::Run() {
    Feed();
    // The first wait is longer, so that animators made in the same frame drift apart before the first switch.
    co_await engine::Wait::Seconds(triggerInterval * (1.0f + engine::Random::Value()));
    while (true) {
        Feed();
        if (gotSwitch && animator) animator->SetTrigger(kSwitchHash);
        // With draws from 0 to 1 the factor runs from 0.85 to 1.15, so an interval of 2 seconds
        // waits 1.7 to 2.3. The interval is read anew each round, so a change counts from the next
        // wait.
        co_await engine::Wait::Seconds(triggerInterval * (0.85f + 0.3f * engine::Random::Value()));
    }
}
