#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "scripting/tutorial/ITutorialStageController.h"
#include "scripting/tutorial/TutorialAction.h"

// A stage that is itself a controller of child stages of kind T (TutorialStage, or TutorialPrefab for a
// parallel branch). Its stages are the branch's own; the weak flag and the conditions are its owner's.
template <class T>
class TutorialBranch : public TutorialAction, public ITutorialStageController {
public:
    using EntityList = ITutorialStageController::EntityList;
    using ObjectList = ITutorialStageController::ObjectList;
    using ConditionList = ITutorialStageController::ConditionList;

    // The branch's own fields, declared by each registered kind.
    template <class K>
    static void DescribeBranch(engine::ClassBuilder<K>& c) {
        c.Field("Stages", &TutorialBranch::Stages).Field("privateTargetStorage", &TutorialBranch::privateTargetStorage);
    }

    std::vector<engine::Ref<T>> Stages;
    int32_t stageIndex = 0;
    // With it the branch keeps target lists of its own, made afresh at each enable.
    bool privateTargetStorage = false;
    std::optional<EntityList> targets;
    std::optional<ObjectList> uiTargets;

    TutorialBranch() = default;
    TutorialBranch(const TutorialBranch& other);

    // The entry at stageIndex, none outside the list; the write takes the stage's index (-1 when not held).
    TutorialStage* currentStage() const override;
    void SetCurrentStage(TutorialStage* stage);

    bool IsWeak() const override;
    void SetIsWeak(bool weak) override;
    ConditionList* Conditions() override;
    ITutorialStageController* Root() override { return TutorialStage::Root(); }
    EntityList* Targets() override;
    ObjectList* UITargets() override;
    std::vector<TutorialStage*> GetStages() const override;
    int32_t GetCost() override;
    // The View's transform; without a View, the branch's own.
    engine::Transform* GetNode() override;
    // Also every child's, down the tree.
    void ResetComplete() override;
    void RefreshLinks() override;

    // A new stage component of that registered kind on the branch's object, owned by the branch, at the position
    // (appended when negative). None, with an error line, when the kind is unknown or not a T.
    T* AddStage(std::string_view kind, int32_t position = -1);
    template <class K>
    K* AddStage(int32_t position = -1) {
        const engine::ClassInfo* kind = engine::ClassRegistry::Global().ClassOf<K>();
        return kind ? dynamic_cast<K*>(AddStage(*kind, position)) : nullptr;
    }
    T* LastStage() const;
    // Removes the entry and destroys its component; a position outside the list does nothing.
    void RemoveStage(int32_t position);
    void RemoveStage(T* stage);

protected:
    void OnEnable() override;
    // The index of the stage in Stages, -1 when it is not held.
    int32_t IndexOf(const TutorialStage* stage) const;

private:
    T* AddStage(const engine::ClassInfo& kind, int32_t position);
};

class TutorialPrefab;
extern template class TutorialBranch<TutorialStage>;
extern template class TutorialBranch<TutorialPrefab>;
