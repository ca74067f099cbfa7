#include "scripting/stages/TutorialActionMovePath.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "scripting/stages/StageTargets.h"
#include "world/walkers/BezierPath.h"
#include "world/walkers/Unit.h"

REGISTER_CLASS(TutorialActionMovePath, TutorialAction)

void TutorialActionMovePath::Describe(engine::ClassBuilder<TutorialActionMovePath>& c) {
    c.Constant("Name", "Visual/MoveUnitPath")
        .Field("Path", &TutorialActionMovePath::Path)
        .Field("FirstTargetOnly", &TutorialActionMovePath::FirstTargetOnly)
        .Field("WaitForComplete", &TutorialActionMovePath::WaitForComplete);
}

TutorialActionMovePath::TutorialActionMovePath(const TutorialActionMovePath& other)
    : TutorialAction(other),
      Path(other.Path),
      FirstTargetOnly(other.FirstTargetOnly),
      WaitForComplete(other.WaitForComplete) {}

void TutorialActionMovePath::Begin() {
    ++run_;
    if (!Path) {
        engine::Log::Error("Path not specified!", this);
        Complete();
        return;
    }
    waitList.clear();
    // Entities without a view are left out; a copy, since a walker's first step may change the lists.
    for (engine::Object* object : StageTargets::Objects(*this)) {
        if (!StartUnit(object)) continue;
        if (!IsPlaying()) return;
        if (FirstTargetOnly) {
            if (!WaitForComplete) Complete();
            return;
        }
    }
    if (!WaitForComplete || waitList.empty()) Complete();
}

bool TutorialActionMovePath::StartUnit(engine::Object* object) {
    Unit* unit = object ? object->GetComponentInChildren<Unit>(true) : nullptr;
    if (!unit) return false;
    // A walker already on its way reports the end of that walk as the new one starts: ended first, that report
    // is not taken for the arrival this stage waits for.
    unit->StopWalking();
    StageTargets::ListenForStop(*unit, *this, &TutorialActionMovePath::OnUnitStop, run_);
    waitList.emplace_back(unit);
    unit->Move(Path.Get());
    return true;
}

void TutorialActionMovePath::OnUnitStop(Unit* unit, uint32_t run) {
    if (run != run_ || !IsPlaying()) return;
    std::erase_if(waitList, [unit](const engine::Ref<Unit>& waiting) { return !waiting || waiting.Get() == unit; });
    if (waitList.empty()) Complete();
}
