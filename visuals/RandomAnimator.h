#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/NameHash.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"

// Plays its animator's idle variations at random intervals: it feeds the float "random" a new draw at every step
// and, when the animator has one, fires the trigger "switch" from the second step on. The sleep bubble sets the
// interval from its period.
//
// The loop starts once, when the object is created; after a deactivation it stays still.
class RandomAnimator : public engine::Behaviour {
public:
    // Shorter intervals made the variations flicker, so two seconds is the least.
    static constexpr float kMinInterval = 2.0f;
    static constexpr int32_t kRandomHash = engine::NameHash::Of("random");
    static constexpr int32_t kSwitchHash = engine::NameHash::Of("switch");

    float TriggerInterval() const { return triggerInterval; }
    void TriggerInterval(float seconds);

    static void Describe(engine::ClassBuilder<RandomAnimator>& c);

    // The base interval in seconds.
    float triggerInterval = kMinInterval;
    // The animator on the same object and whether it has a "switch", both taken at creation.
    engine::Ref<engine::Animator> animator;
    bool gotSwitch = false;

protected:
    void Awake() override;

private:
    engine::Routine Run();
    void Feed();
};
