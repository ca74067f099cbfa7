#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// Plays its animator's idle variations at random intervals. Only the interval is here so far: the sleep bubble
// sets it from its period.
class RandomAnimator : public engine::Behaviour {
public:
    // Shorter intervals made the variations flicker, so two seconds is the least.
    static constexpr float kMinInterval = 2.0f;

    float TriggerInterval() const { return triggerInterval; }
    void TriggerInterval(float seconds);

    static void Describe(engine::ClassBuilder<RandomAnimator>& c);

    // The base interval in seconds.
    float triggerInterval = kMinInterval;
};
