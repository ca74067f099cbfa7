#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// An authoring step: placed on an object, it removes every sprite renderer on the object and below it (inactive
// ones included) that has no sprite. The game never runs it.
class RemoveEmptyRenderers : public engine::Behaviour {
public:
    // The step run when the behaviour is added or reset.
    void Reset();

    static void Describe(engine::ClassBuilder<RemoveEmptyRenderers>& c) {
        c.Operation("Reset", &RemoveEmptyRenderers::Reset);
    }
};
