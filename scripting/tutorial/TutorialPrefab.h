#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scripting/tutorial/TutorialBranch.h"
#include "scripting/tutorial/UITutorialInterface.h"

class StringLocale;
class TutorialActionPause;
namespace engine {
class Object;
}

// The linear branch: runs its children in order, passes over those already complete, and completes itself when
// it runs past the last. Stages added during a run are destroyed at its End, and the authored list comes back.
class TutorialPrefab : public TutorialBranch<TutorialStage> {
public:
    enum class StateRes : int32_t { Continue = 0, Repeat = 1, Stop = 2 };

    static void Describe(engine::ClassBuilder<TutorialPrefab>& c);

    // Set while the branch waits at its end, incomplete, until the next TryContinue.
    bool paused = false;
    // The list as it was when the branch began; absent while not running.
    std::optional<std::vector<engine::Ref<TutorialStage>>> sourceStages;

    TutorialPrefab() = default;
    TutorialPrefab(const TutorialPrefab& other);

    StartEvent& OnStartEvent() override { return onStartEvent_; }
    StopEvent& OnStopEvent() override { return onStopEvent_; }
    void StateChange(TutorialStage* stage) override;
    void TryContinue() override;
    // 2 for a branch without stages.
    int32_t GetCost() override;

    // Appends a stage that waits until the branch is resumed.
    TutorialActionPause* AddPause();
    // Appends a dialog stage speaking the text, or, for a text without a key, a weak dialog close.
    TutorialStage* AddDialog(const StringLocale& text, bool hideNextButton = false,
                             UITutorialInterface::TutorialPosition position =
                                 UITutorialInterface::TutorialPosition::OverHead,
                             bool doNotWait = false, engine::Object* speakerObject = nullptr);
    // Under a quest step the quest's id, the step's position and the Autoname; under another controller root the
    // root object's first four letters and the Autoname; else the name.
    std::string instanceName();

protected:
    void Begin() override;
    void End() override;

    // Hooks for derived kinds.
    virtual bool ContinueOnEmpty() { return true; }
    virtual void OnBegin() {}
    virtual void OnEnd() {}
    virtual StateRes OnStageChangedLast() { return StateRes::Continue; }
    virtual void OnStageChanged(TutorialStage* /*stage*/) {}

private:
    StartEvent onStartEvent_;
    StopEvent onStopEvent_;
};
