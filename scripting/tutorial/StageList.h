#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "scripting/tutorial/ITutorialStageController.h"
#include "scripting/tutorial/TutorialStage.h"

// What every controller does with its ordered list of stages, whatever kind of stage the list holds.
namespace StageList {

// The entry at the position; none outside the list or where the stage is gone.
template <class T>
TutorialStage* At(const std::vector<engine::Ref<T>>& stages, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= stages.size()) return nullptr;
    return stages[static_cast<size_t>(index)].Get();
}

// The position of the stage, -1 when the list does not hold it.
template <class T>
int32_t IndexOf(const std::vector<engine::Ref<T>>& stages, const TutorialStage* stage) {
    if (!stage) return -1;
    for (size_t i = 0; i < stages.size(); ++i) {
        if (stages[i].Get() == stage) return static_cast<int32_t>(i);
    }
    return -1;
}

// A new list of the stages that are present.
template <class T>
std::vector<TutorialStage*> Present(const std::vector<engine::Ref<T>>& stages) {
    std::vector<TutorialStage*> present;
    present.reserve(stages.size());
    for (const auto& stage : stages) {
        if (stage) present.push_back(stage.Get());
    }
    return present;
}

template <class T>
int32_t Cost(const std::vector<engine::Ref<T>>& stages) {
    int32_t cost = 0;
    for (const auto& stage : stages) {
        if (stage) cost += stage->GetCost();
    }
    return cost;
}

// Clears IsComplete of every stage after the position (of all of them for -1), so they run again.
template <class T>
void ResetAfter(const std::vector<engine::Ref<T>>& stages, int32_t index) {
    for (size_t i = static_cast<size_t>(index + 1); i < stages.size(); ++i) {
        if (T* stage = stages[i].Get()) stage->ResetComplete();
    }
}

// Walks the list from the last entry: a missing stage is removed (told to `missing` with its position first),
// every other one gets the owner, and a stage that is itself a controller links its own stages.
template <class T, class Missing>
void Link(std::vector<engine::Ref<T>>& stages, ITutorialStageController* owner, Missing&& missing) {
    for (size_t i = stages.size(); i-- > 0;) {
        T* stage = stages[i].Get();
        if (!stage) {
            missing(i);
            stages.erase(stages.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        stage->SetOwner(owner);
        if (auto* controller = dynamic_cast<ITutorialStageController*>(stage)) controller->RefreshLinks();
    }
}

}  // namespace StageList
