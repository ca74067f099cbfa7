#include "visuals/RandomAnimator.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(RandomAnimator, engine::Behaviour)

void RandomAnimator::Describe(engine::ClassBuilder<RandomAnimator>& c) {
    c.Field("triggerInterval", &RandomAnimator::triggerInterval);
}

void RandomAnimator::TriggerInterval(float seconds) {
    triggerInterval = std::max(seconds, kMinInterval);
}
