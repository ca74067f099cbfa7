/*
 * Drives a list of stages by index: Begin starts the first, TryContinue moves on once the current
 * one is complete, StateChange jumps, and each falls into Stop when the new index yields no stage.
 * An index of -1 means that no stage is current. The start and stop notices also keep the Active
 * list up to date.
 */
#include "scripting/tutorial/TutorialBase.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"
#include "gui/markers/FloatingGUI.h"
#include "scripting/tutorial/StageList.h"
#include "scripting/tutorial/TutorialStage.h"
#include "world/GameCamera.h"

REGISTER_CLASS(TutorialBase, engine::Behaviour)

void TutorialBase::Describe(engine::ClassBuilder<TutorialBase>& c) {
    c.Field("Stages", &TutorialBase::Stages);
}

std::vector<engine::Ref<TutorialBase>>& TutorialBase::Active() {
    // Never destroyed: controllers still stop while a program's scene is torn down after the statics.
    static auto* const active = [] {
        auto* list = new std::vector<engine::Ref<TutorialBase>>;
        list->reserve(5);
        return list;
    }();
    return *active;
}

TutorialBase::TutorialBase() {
    SubscribeActive();
}

// A copy (a quest script's template copy) is a controller that has not run: the authored list, fresh lists and
// notices of its own.
TutorialBase::TutorialBase(const TutorialBase& other) : engine::Behaviour(other), Stages(other.Stages) {
    SubscribeActive();
}

// The callbacks capture `this`, so each constructor has to subscribe for its own object; a
// subscription taken over from the source would list the source instead.
void TutorialBase::SubscribeActive() {
    onStartEvent_.Subscribe([this](ITutorialStageController*) {
        // A controller destroyed while running leaves an empty entry behind.
        std::erase_if(Active(), [](const engine::Ref<TutorialBase>& c) { return !c; });
        Active().emplace_back(this);
        Extensions::Execute(OnGlobalStartEvent, this);
    });
    onStopEvent_.Subscribe([this](ITutorialStageController*) {
        std::erase_if(Active(), [this](const engine::Ref<TutorialBase>& c) { return !c || c.Get() == this; });
        Extensions::Execute(OnGlobalStopEvent, this);
    });
}

void TutorialBase::Begin() {
    if (Stages.empty() || IsPlaying()) {
        // A refused Begin still raises the stop notice, so whoever waits for the end hears one; no
        // release notice follows.
        Extensions::Execute(onStopEvent_, this);
        return;
    }
    isPlaying = true;
    isWeak = false;  // not through SetIsWeak: the play is counted by OnBegin
    // Cleared before OnBegin, so targets that a start subscriber adds survive into the run.
    targets.clear();
    OnBegin();
    stageIndex = 0;
    TutorialStage* first = currentStage();
    if (!first) {
        Stop();
        return;
    }
    Extensions::Execute(OnGlobalStageBegin, this, first);
    // Has to stay last: the stage may complete inside this call, which can then run the following
    // stages and even Stop.
    first->StageBegin();
}

void TutorialBase::TryContinue() {
    TutorialStage* current = currentStage();
    if (!current || !current->IsComplete()) return;
    Extensions::Execute(OnGlobalStageEnd, this, current);
    current->StageEnd();
    // With three stages, completing the one at 2 makes the index 3; the continue event reports 3,
    // no stage is found there and the run stops.
    ++stageIndex;
    Extensions::Execute(OnGlobalContinueEvent, this, stageIndex);
    if (TutorialStage* next = currentStage()) {
        next->StageBegin();
    } else {
        Stop();
    }
}

void TutorialBase::StateChange(TutorialStage* stage) {
    if (TutorialStage* current = currentStage()) {
        Extensions::Execute(OnGlobalStageEnd, this, current);
        current->StageEnd();
    }
    stageIndex = StageList::IndexOf(Stages, stage);
    // With five stages, a jump to index 1 clears 2, 3 and 4 but not the target itself. A stage not
    // in the list gives -1: all five are cleared and the run stops.
    StageList::ResetAfter(Stages, stageIndex);
    if (TutorialStage* target = currentStage()) {
        target->StageBegin();
    } else {
        Stop();
    }
}

void TutorialBase::Stop() {
    if (!IsPlaying()) return;
    EndRun();
    OnStop();
    // Comes after EndRun and OnStop, so release subscribers find the run already over.
    Extensions::Execute(onReleaseEvent_, this);
}

void TutorialBase::Break() {
    if (!IsPlaying()) return;
    // For a strong scene tutorial in the registry this takes one off the play count and EndRun
    // adds it back: 4, 3, 4.
    SetIsWeak(true);
    EndRun();
}

void TutorialBase::EndRun() {
    FloatingGUI::SetActive();
    // After TryContinue has run past the last stage there is no current one, so no stage is ended
    // twice.
    if (TutorialStage* current = currentStage()) {
        Extensions::Execute(OnGlobalStageEnd, this, current);
        current->StageEnd();
    }
    stageIndex = -1;
    // Goes through the virtual setter so that a weak scene tutorial gets its play counted now.
    SetIsWeak(false);
    isPlaying = false;
    FloatingGUI::Hide(this);
    GameCamera::Unblock(this);
    GameCamera::Disallow(this);
}

void TutorialBase::Destroy() {
    // This also drops the controller's own subscriber, so the Stop below neither raises
    // OnGlobalStopEvent nor takes the entry out of Active; the emptied entry is swept at the next
    // start or stop notice.
    onStopEvent_.Clear();
    Stop();
    engine::DestroyNow(&Owner());
}

void TutorialBase::RefreshLinks() {
    StageList::Link(Stages, this, [](size_t) {});
}

std::vector<TutorialStage*> TutorialBase::GetStages() const {
    return StageList::Present(Stages);
}

TutorialBase::ConditionList* TutorialBase::Conditions() {
    // Begin does not clear the list, so conditions from one run are still there in the next.
    if (!conditions) conditions.emplace();
    return &*conditions;
}

TutorialStage* TutorialBase::currentStage() const {
    return StageList::At(Stages, stageIndex);
}

engine::Transform* TutorialBase::GetNode() {
    return &GetTransform();
}

int32_t TutorialBase::GetCost() {
    return StageList::Cost(Stages);
}

void TutorialBase::OnBegin() {
    Extensions::Execute(onStartEvent_, this);
}

void TutorialBase::OnStop() {
    Extensions::Execute(onStopEvent_, this);
}

void TutorialBase::OnEnable() {
    // Removing missing stages here keeps a gap in the authored list from looking like its end to
    // currentStage.
    RefreshLinks();
}
