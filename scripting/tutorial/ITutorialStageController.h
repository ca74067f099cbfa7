#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/Callback.h"

class EntityBase;
class TutorialStage;
namespace engine {
class Object;
class Transform;
}  // namespace engine

// A tutorial, a quest step or a branch: anything that owns stages, begins them, hears when they are complete
// and moves on. What its stages show (the speech bubble) closes when it stops.
class ITutorialStageController {
public:
    using StartEvent = Callback<void(ITutorialStageController*)>;
    using StopEvent = Callback<void(ITutorialStageController*)>;
    using EntityList = std::vector<engine::Ref<EntityBase>>;
    using ObjectList = std::vector<engine::Ref<engine::Object>>;
    using ConditionList = std::vector<std::function<bool()>>;

    virtual ~ITutorialStageController() = default;

    // Makes itself the owner of each of its stages and drops the missing ones.
    virtual void RefreshLinks() = 0;
    // A new list of its stages, in order.
    virtual std::vector<TutorialStage*> GetStages() const = 0;
    // The weak flag of the running tutorial: while weak, the profile may be saved.
    virtual bool IsWeak() const = 0;
    virtual void SetIsWeak(bool weak) = 0;
    // The top controller of the tree: a scene tutorial or a quest step; none for a branch without an owner.
    virtual ITutorialStageController* Root() = 0;
    // The targets its stages share; none for a branch that has neither lists of its own nor an owner.
    virtual EntityList* Targets() = 0;
    virtual ObjectList* UITargets() = 0;
    // Made empty on first use; a branch answers its owner's.
    virtual ConditionList* Conditions() = 0;
    virtual TutorialStage* currentStage() const = 0;
    // A jump to one of its stages; a stage it does not hold ends its run.
    virtual void StateChange(TutorialStage* stage) = 0;
    // Moves on when its current stage allows it.
    virtual void TryContinue() = 0;
    // The scene transform that stands for it.
    virtual engine::Transform* GetNode() = 0;
    virtual int32_t GetCost() = 0;
    virtual StartEvent& OnStartEvent() = 0;
    // Raised with the controller when it stops.
    virtual StopEvent& OnStopEvent() = 0;
};
