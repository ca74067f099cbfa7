#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/RoutineHandle.h"

// A behaviour that makes a group of scene objects change in small popping batches. The authored scene (an
// animation or interface event) starts the change through Show; nothing in code calls it.
class BatchAnimatorBase : public engine::Behaviour {
public:
    // Starts the show on this behaviour; a second call while one runs starts a second, independent one.
    virtual engine::RoutineHandle Show() = 0;
    // The objects the show acts on; none here.
    virtual std::vector<engine::Ref<engine::Object>> GetTargets() const;

    static void Describe(engine::ClassBuilder<BatchAnimatorBase>& c);
};
