#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// Kept so that scenes naming it still load: in this build it cleans nothing.
class BehaviourCleaner : public engine::Behaviour {
public:
    static void Describe(engine::ClassBuilder<BehaviourCleaner>&) {}
};
