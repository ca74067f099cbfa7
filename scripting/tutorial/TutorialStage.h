#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "scripting/tutorial/ITutorialStage.h"
#include "scripting/tutorial/ITutorialStageController.h"

class TutorialStageView;

// One step of a tutorial or a quest script, run by the controller that owns it: the controller begins it, the
// stage reports when it is complete, and the controller ends it and begins the next one. Completion is
// synchronous: a stage that completes inside its own Begin has been ended, and the next stage begun, before
// Complete returns, so a kind calls Complete as the last thing it does.
//
// Every kind declares the constant "Name" in its Describe, its menu path ("Branch/Linear"); the text after the
// last "/" names the stage when no customName is authored.
class TutorialStage : public engine::Behaviour, public ITutorialStage {
public:
    using EntityList = ITutorialStageController::EntityList;
    using ObjectList = ITutorialStageController::ObjectList;

    static void Describe(engine::ClassBuilder<TutorialStage>& c);

    // Raised each time any stage begins.
    static inline Callback<void(TutorialStage*)> OnStageBegin;

    std::string customName;
    engine::Ref<TutorialStageView> View;

    TutorialStage() = default;
    TutorialStage(const TutorialStage& other);

    // The controller that runs it (`Owner`): set by the controller's RefreshLinks, by a branch's AddStage, and by
    // Complete when it has to find its owner itself. None once that controller is gone.
    ITutorialStageController* GetOwner() const { return owner_.Get(); }
    void SetOwner(ITutorialStageController* owner) { owner_ = owner; }

    bool IsComplete() const override { return isComplete_; }
    bool IsPlaying() const { return isPlaying_; }
    int32_t GetCost() override = 0;

    // Those of the owner; none without one.
    virtual ITutorialStageController* Root();
    virtual EntityList* Targets();
    virtual ObjectList* UITargets();
    // The first target of kind T, or none.
    template <class T>
    T* GetTarget() {
        if (EntityList* list = Targets()) {
            for (const auto& target : *list) {
                if (auto* typed = dynamic_cast<T*>(target.Get())) return typed;
            }
        }
        return nullptr;
    }

    // Clears only IsComplete.
    virtual void ResetComplete();
    // The kind's Name after its last "/"; kinds add detail.
    virtual std::string Autoname();
    // The constant "Name" of the stage's class, empty for a class that declares none.
    std::string KindName() const;
    // customName when authored, else Autoname.
    std::string name();
    void SetName(std::string value) { customName = std::move(value); }

    // Called only by controllers.
    void StageBegin();
    void StageEnd();

    // The stage has finished: the owner moves on when this stage is its current one (or it has none).
    void Complete();
    // Marks the stage complete at once and lets its owner move on after the seconds (one frame when negative),
    // through a routine on the current player, which outlives the stage's own object being turned off.
    void CompleteDelayed(float seconds);
    // StageUpdate runs once per frame from now until the stage ends.
    void EnableUpdate();
    // Destroys the stage component at once.
    void Destroy();

protected:
    virtual void Begin() {}
    virtual void StageUpdate() {}
    virtual void End() {}
    // Runs when the stage component is destroyed.
    virtual void OnStageDestroy() {}

    void OnDestroy() override;

private:
    // Complete's search for the owner among the controllers on its own object; none when no controller lists it.
    ITutorialStageController* RecoverOwner();
    void DisableUpdate();
    static engine::Routine DelayedCompletion(engine::Ref<TutorialStage> stage, float seconds);

    engine::Ref<ITutorialStageController> owner_;
    bool isComplete_ = false;
    bool isPlaying_ = false;
    Callback<void()>::Token update_;
};
