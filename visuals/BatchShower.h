#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "foundation/Callback.h"
#include "visuals/BatchAnimatorBase.h"

// Pops in a list of objects a few at a time: enabling hides them, Show brings them back batch by batch.
class BatchShower : public BatchAnimatorBase {
public:
    // In show order.
    std::vector<engine::Ref<engine::Object>> Targets;
    // The pause in seconds between batches.
    float Time = 0.2f;
    // Objects per batch; 0 or less pauses after every object.
    int32_t PausePer = 5;
    // Once every object is shown.
    Callback<void(BatchShower&)> OnFinish;

    engine::RoutineHandle Show() override;
    std::vector<engine::Ref<engine::Object>> GetTargets() const override { return Targets; }

    // The authoring reset: the direct children, in child order. The game never calls it.
    void Reset();

    static void Describe(engine::ClassBuilder<BatchShower>& c);

protected:
    void OnEnable() override;

private:
    engine::Routine ShowRoutine();
};
