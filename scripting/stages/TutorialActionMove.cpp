#include "scripting/stages/TutorialActionMove.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "scripting/stages/StageTargets.h"
#include "scripting/stages/TutorialActionMoveReactor.h"
#include "world/EntityView.h"
#include "world/walkers/Unit.h"

REGISTER_CLASS(TutorialActionMove, TutorialAction)

void TutorialActionMove::Describe(engine::ClassBuilder<TutorialActionMove>& c) {
    c.Constant("Name", "Visual/MoveUnit")
        .Field("Target", &TutorialActionMove::Target)
        .Field("AreaSize", &TutorialActionMove::AreaSize)
        .Field("FirstTargetOnly", &TutorialActionMove::FirstTargetOnly)
        .Field("WaitForComplete", &TutorialActionMove::WaitForComplete);
}

TutorialActionMove::TutorialActionMove(const TutorialActionMove& other)
    : TutorialAction(other),
      Target(other.Target),
      AreaSize(other.AreaSize),
      FirstTargetOnly(other.FirstTargetOnly),
      WaitForComplete(other.WaitForComplete) {}

void TutorialActionMove::Begin() {
    ++run_;
    waitList.clear();
    if (EntityList* entities = Targets()) {
        // A copy: a reactor or a walker's first step may change the list.
        const EntityList targets = *entities;
        for (const engine::Ref<EntityBase>& entity : targets) {
            if (!entity) continue;
            if (auto* reactor = dynamic_cast<TutorialActionMoveReactor*>(entity.Get())) reactor->TutorialMoveBegin();
            if (!StartUnit(entity->ViewGameObject())) continue;
            // A walker already where it is sent stops at once, and may have ended the stage.
            if (!IsPlaying()) return;
            if (FirstTargetOnly) {
                CheckComplete();
                return;
            }
        }
    }
    if (ObjectList* objects = UITargets()) {
        const ObjectList targets = *objects;
        for (const engine::Ref<engine::Object>& object : targets) {
            if (!StartUnit(object.Get())) continue;
            if (!IsPlaying()) return;
            if (FirstTargetOnly) {
                CheckComplete();
                return;
            }
        }
    }
    CheckComplete();
}

bool TutorialActionMove::StartUnit(engine::Object* object) {
    Unit* unit = object ? object->GetComponentInChildren<Unit>(true) : nullptr;
    if (!unit) return false;
    // A walker already on its way reports the end of that walk as the new one starts: ended first, that report
    // is not taken for the arrival this stage waits for.
    unit->StopWalking();
    StageTargets::ListenForStop(*unit, *this, &TutorialActionMove::OnUnitStop, run_);
    waitList.emplace_back(unit);
    if (AreaSize.x != 0.0f || AreaSize.y != 0.0f) {
        unit->MoveAroundGlobal(Target, AreaSize);
    } else {
        unit->Move(Target);
    }
    return true;
}

void TutorialActionMove::CheckComplete() {
    if (!WaitForComplete || waitList.empty()) Complete();
}

void TutorialActionMove::OnUnitStop(Unit* unit, uint32_t run) {
    // A walker of an earlier run, or one that stops after the stage has ended, has nothing more to tell it.
    if (run != run_ || !IsPlaying()) return;
    std::erase_if(waitList, [unit](const engine::Ref<Unit>& waiting) { return !waiting || waiting.Get() == unit; });
    if (EntityView* view = unit ? unit->Owner().GetComponent<EntityView>() : nullptr) {
        if (auto* reactor = dynamic_cast<TutorialActionMoveReactor*>(view->Entity.Get())) reactor->TutorialMoveEnd();
    }
    if (waitList.empty()) Complete();
}
