#include "scripting/tutorial/TutorialBase.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"
#include "gui/markers/FloatingGUI.h"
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

void TutorialBase::SubscribeActive() {
    onStartEvent_.Subscribe([this](ITutorialStageController*) {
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
        Extensions::Execute(onStopEvent_, this);
        return;
    }
    isPlaying = true;
    isWeak = false;  // not through SetIsWeak: the play is counted by OnBegin
    targets.clear();
    OnBegin();
    stageIndex = 0;
    TutorialStage* first = currentStage();
    if (!first) {
        Stop();
        return;
    }
    Extensions::Execute(OnGlobalStageBegin, this, first);
    first->StageBegin();
}

void TutorialBase::TryContinue() {
    TutorialStage* current = currentStage();
    if (!current || !current->IsComplete()) return;
    Extensions::Execute(OnGlobalStageEnd, this, current);
    current->StageEnd();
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
    auto at = std::find(Stages.begin(), Stages.end(), stage);
    stageIndex = stage && at != Stages.end() ? static_cast<int32_t>(at - Stages.begin()) : -1;
    for (size_t i = static_cast<size_t>(stageIndex + 1); i < Stages.size(); ++i) {
        if (TutorialStage* later = Stages[i].Get()) later->ResetComplete();
    }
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
    Extensions::Execute(onReleaseEvent_, this);
}

void TutorialBase::Break() {
    if (!IsPlaying()) return;
    SetIsWeak(true);
    EndRun();
}

void TutorialBase::EndRun() {
    FloatingGUI::SetActive();
    if (TutorialStage* current = currentStage()) {
        Extensions::Execute(OnGlobalStageEnd, this, current);
        current->StageEnd();
    }
    stageIndex = -1;
    SetIsWeak(false);
    isPlaying = false;
    FloatingGUI::Hide(this);
    GameCamera::Unblock(this);
    GameCamera::Disallow(this);
}

void TutorialBase::Destroy() {
    onStopEvent_.Clear();
    Stop();
    engine::DestroyNow(&Owner());
}

void TutorialBase::RefreshLinks() {
    for (size_t i = Stages.size(); i-- > 0;) {
        TutorialStage* stage = Stages[i].Get();
        if (!stage) {
            Stages.erase(Stages.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        stage->SetOwner(this);
        if (auto* controller = dynamic_cast<ITutorialStageController*>(stage)) controller->RefreshLinks();
    }
}

std::vector<TutorialStage*> TutorialBase::GetStages() const {
    std::vector<TutorialStage*> stages;
    stages.reserve(Stages.size());
    for (const auto& stage : Stages) {
        if (stage) stages.push_back(stage.Get());
    }
    return stages;
}

TutorialBase::ConditionList* TutorialBase::Conditions() {
    if (!conditions) conditions.emplace();
    return &*conditions;
}

TutorialStage* TutorialBase::currentStage() const {
    if (stageIndex < 0 || static_cast<size_t>(stageIndex) >= Stages.size()) return nullptr;
    return Stages[static_cast<size_t>(stageIndex)].Get();
}

engine::Transform* TutorialBase::GetNode() {
    return &GetTransform();
}

int32_t TutorialBase::GetCost() {
    int32_t cost = 0;
    for (const auto& stage : Stages) {
        if (stage) cost += stage->GetCost();
    }
    return cost;
}

void TutorialBase::OnBegin() {
    Extensions::Execute(onStartEvent_, this);
}

void TutorialBase::OnStop() {
    Extensions::Execute(onStopEvent_, this);
}

void TutorialBase::OnEnable() {
    RefreshLinks();
}
