#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "scripting/tutorial/ITutorialStageController.h"

// Runs an ordered list of stages one after the other: a scene tutorial or a quest step. Every transition is
// synchronous and re-entrant; a stage completing inside its Begin ends and the next one begins in that call.
//
// Besides the stop notice, which keeps its meaning (a quest step's stop refills the quest lists, a scene
// tutorial raises it only when its Begin is refused), every Stop that runs raises OnReleaseEvent last, whatever
// called it: lasting effects a stage took under the controller (a save lock, input limits) are let go there.
class TutorialBase : public engine::Behaviour, public ITutorialStageController {
public:
    using ReleaseEvent = Callback<void(ITutorialStageController*)>;

    static void Describe(engine::ClassBuilder<TutorialBase>& c);

    // Every controller between its start notice and its stop notice.
    static std::vector<engine::Ref<TutorialBase>>& Active();
    static inline Callback<void(TutorialBase*)> OnGlobalStartEvent;
    // The quest manager refills its lists on it.
    static inline Callback<void(TutorialBase*)> OnGlobalStopEvent;
    // Only when Begin begins the first stage.
    static inline Callback<void(TutorialBase*, TutorialStage*)> OnGlobalStageBegin;
    // Just before a controller ends its current stage.
    static inline Callback<void(TutorialBase*, TutorialStage*)> OnGlobalStageEnd;
    // TryContinue has moved on, before the next stage begins.
    static inline Callback<void(TutorialBase*, int32_t)> OnGlobalContinueEvent;

    std::vector<engine::Ref<TutorialStage>> Stages;
    int32_t stageIndex = -1;
    bool isPlaying = false;
    bool isWeak = false;
    // Cleared at each Begin; kept after a stop.
    EntityList targets;
    // Never cleared by the controller.
    ObjectList uiTargets;
    std::optional<ConditionList> conditions;

    TutorialBase();
    TutorialBase(const TutorialBase& other);

    void Begin();
    void Stop();
    // Ends the run without the stop notice: a scene tutorial stays registered, and strong, until Stop.
    void Break();
    // Drops every stop subscriber, stops, and destroys the controller's object.
    void Destroy();

    virtual bool IsPlaying() const { return isPlaying; }
    bool IsWeak() const override { return isWeak; }
    void SetIsWeak(bool weak) override { isWeak = weak; }

    // ITutorialStageController
    void RefreshLinks() override;
    std::vector<TutorialStage*> GetStages() const override;
    ITutorialStageController* Root() override { return this; }
    EntityList* Targets() override { return &targets; }
    ObjectList* UITargets() override { return &uiTargets; }
    ConditionList* Conditions() override;
    TutorialStage* currentStage() const override;
    void StateChange(TutorialStage* stage) override;
    void TryContinue() override;
    engine::Transform* GetNode() override;
    int32_t GetCost() override;
    StartEvent& OnStartEvent() override { return onStartEvent_; }
    StopEvent& OnStopEvent() override { return onStopEvent_; }
    // Raised with the controller at the end of every Stop that runs, after OnStop.
    ReleaseEvent& OnReleaseEvent() { return onReleaseEvent_; }

protected:
    // Raise the start and the stop notices; a scene tutorial registers with the registry instead.
    virtual void OnBegin();
    virtual void OnStop();
    void OnEnable() override;

private:
    void SubscribeActive();
    // Stop's steps 2 to 5, shared with Break: the pointers, the current stage, the flags, the input limits.
    void EndRun();

    StartEvent onStartEvent_;
    StopEvent onStopEvent_;
    ReleaseEvent onReleaseEvent_;
};
