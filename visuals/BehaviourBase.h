#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// Does nothing itself: added to an object at run time so that routines can run there.
class BehaviourBase : public engine::Behaviour {
public:
    static void Describe(engine::ClassBuilder<BehaviourBase>&) {}
};
