/*
 * Lets a stage hold stages of its own: to its owner a branch is one stage, to its children it is
 * their controller. The weak flag and the conditions are passed through to the owner, while
 * targets are either shared with the owner or private to the branch. Stages come from the authored
 * list or are added at run time as components on the branch's own object, and each is linked back
 * to the branch as its owner.
 */
#include "scripting/tutorial/TutorialBranch.h"

#include <algorithm>
#include <string>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "scripting/tutorial/StageList.h"
#include "scripting/tutorial/TutorialPrefab.h"
#include "scripting/tutorial/TutorialStageView.h"

// The run position and the target lists are not taken over; OnEnable decides afresh which target
// lists the copy has.
template <class T>
TutorialBranch<T>::TutorialBranch(const TutorialBranch& other)
    : TutorialAction(other), Stages(other.Stages), privateTargetStorage(other.privateTargetStorage) {}

template <class T>
TutorialStage* TutorialBranch<T>::currentStage() const {
    return StageList::At(Stages, stageIndex);
}

template <class T>
void TutorialBranch<T>::SetCurrentStage(TutorialStage* stage) {
    // A stage that the branch does not hold gives -1, which leaves it without a current stage.
    stageIndex = IndexOf(stage);
}

template <class T>
int32_t TutorialBranch<T>::IndexOf(const TutorialStage* stage) const {
    return StageList::IndexOf(Stages, stage);
}

template <class T>
bool TutorialBranch<T>::IsWeak() const {
    ITutorialStageController* owner = GetOwner();
    // Without an owner a branch counts as strong, and SetIsWeak has no effect.
    return owner && owner->IsWeak();
}

template <class T>
void TutorialBranch<T>::SetIsWeak(bool weak) {
    if (ITutorialStageController* owner = GetOwner()) owner->SetIsWeak(weak);
}

template <class T>
ITutorialStageController::ConditionList* TutorialBranch<T>::Conditions() {
    ITutorialStageController* owner = GetOwner();
    return owner ? owner->Conditions() : nullptr;
}

template <class T>
ITutorialStageController::EntityList* TutorialBranch<T>::Targets() {
    // Whether the optional is filled makes the choice, not whether the list has entries: an empty
    // private list still hides the owner's.
    return targets ? &*targets : TutorialStage::Targets();
}

template <class T>
ITutorialStageController::ObjectList* TutorialBranch<T>::UITargets() {
    return uiTargets ? &*uiTargets : TutorialStage::UITargets();
}

template <class T>
std::vector<TutorialStage*> TutorialBranch<T>::GetStages() const {
    return StageList::Present(Stages);
}

template <class T>
int32_t TutorialBranch<T>::GetCost() {
    return StageList::Cost(Stages);
}

template <class T>
engine::Transform* TutorialBranch<T>::GetNode() {
    // The view's transform stands for the branch when there is one, otherwise the branch's own.
    if (View && View->Transform) return &View->Transform->GetTransform();
    return &GetTransform();
}

template <class T>
void TutorialBranch<T>::ResetComplete() {
    TutorialStage::ResetComplete();
    // The children are cleared along with the branch, so a repeated run does not meet stages still
    // marked complete.
    for (const auto& stage : Stages) {
        if (stage) stage->ResetComplete();
    }
}

template <class T>
void TutorialBranch<T>::RefreshLinks() {
    // The walk goes from the end, so the logged positions are those of the list before any
    // removal: for A, missing, B, missing it reports 3 and then 1.
    StageList::Link(Stages, this, [this](size_t i) {
        engine::Log::Warning("Removing NULL stage for " + name() + " at position " + std::to_string(i), this);
    });
}

template <class T>
void TutorialBranch<T>::OnEnable() {
    RefreshLinks();
    if (privateTargetStorage) {
        // Replaces any earlier list, so private targets start empty at each enabling.
        targets.emplace();
        uiTargets.emplace();
    } else {
        targets.reset();
        uiTargets.reset();
    }
}

template <class T>
T* TutorialBranch<T>::AddStage(std::string_view kind, int32_t position) {
    const engine::ClassInfo* info = engine::ClassRegistry::Global().Find(kind);
    if (!info) {
        engine::Log::Error("Unknown stage kind: " + std::string(kind), this);
        return nullptr;
    }
    return AddStage(*info, position);
}

template <class T>
T* TutorialBranch<T>::AddStage(const engine::ClassInfo& kind, int32_t position) {
    std::unique_ptr<engine::Behaviour> made = kind.Create<engine::Behaviour>();
    // Checked before the component is attached: an object of the wrong kind is discarded with
    // `made` and the branch's object stays unchanged.
    if (!made || !dynamic_cast<T*>(made.get())) {
        engine::Log::Error("Not a stage this branch can hold: " + kind.Name(), this);
        return nullptr;
    }
    auto* stage = dynamic_cast<T*>(Owner().AddComponent(std::move(made), kind.BehaviourCopier()));
    // Links the new stage at once, without a RefreshLinks over the whole list.
    stage->SetOwner(this);
    // In a list of three, position 1 inserts before the second stage, while -1, 3 or more append.
    if (position < 0 || static_cast<size_t>(position) >= Stages.size()) {
        Stages.emplace_back(stage);
    } else {
        Stages.emplace(Stages.begin() + position, stage);
    }
    return stage;
}

template <class T>
T* TutorialBranch<T>::LastStage() const {
    return Stages.empty() ? nullptr : Stages.back().Get();
}

template <class T>
void TutorialBranch<T>::RemoveStage(int32_t position) {
    if (position < 0 || static_cast<size_t>(position) >= Stages.size()) return;
    // Copied before the erase, which shifts the entries; the stage is destroyed only once the list
    // no longer holds it.
    engine::Ref<T> stage = Stages[static_cast<size_t>(position)];
    Stages.erase(Stages.begin() + position);
    if (stage) stage->Destroy();
}

template <class T>
void TutorialBranch<T>::RemoveStage(T* stage) {
    // A stage that is not in the list gives -1, which the overload by position ignores.
    RemoveStage(IndexOf(stage));
}

// The member templates are defined in this source file, so a branch over another stage type needs
// its own line here to link.
template class TutorialBranch<TutorialStage>;
template class TutorialBranch<TutorialPrefab>;
