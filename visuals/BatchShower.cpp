#include "visuals/BatchShower.h"

#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "foundation/ExtensionsCallbacks.h"
#include "visuals/BatchPops.h"
#include "visuals/Billboard.h"

REGISTER_CLASS(BatchShower, BatchAnimatorBase)

void BatchShower::Describe(engine::ClassBuilder<BatchShower>& c) {
    c.Field("Targets", &BatchShower::Targets)
        .Field("Time", &BatchShower::Time)
        .Field("PausePer", &BatchShower::PausePer)
        .Operation("Reset", &BatchShower::Reset);
}

void BatchShower::OnEnable() {
    for (const engine::Ref<engine::Object>& target : Targets) {
        if (target) target->SetActive(false);
    }
}

void BatchShower::Reset() {
    Targets.assign(Owner().Children().begin(), Owner().Children().end());
}

engine::RoutineHandle BatchShower::Show() {
    return StartRoutine(ShowRoutine());
}

engine::Routine BatchShower::ShowRoutine() {
    const engine::Wait pause = engine::Wait::Seconds(Time);
    int shown = 0;
    // A copy, so that changing Targets while the show runs changes only later shows.
    const std::vector<engine::Ref<engine::Object>> targets = Targets;
    for (const engine::Ref<engine::Object>& entry : targets) {
        engine::Object* target = entry.Get();
        if (!target) continue;
        // Looked up while the object may still be hidden: a hidden object pops as a plain one.
        Billboard* billboard = target->GetComponentInChildren<Billboard>();
        target->SetActive(true);
        BatchPops::PopIn(target->GetTransform(), billboard);
        ++shown;
        if (BatchPops::PauseDue(shown, PausePer)) co_await pause;
    }
    ExtensionsCallbacks::Execute(OnFinish, *this);
}
