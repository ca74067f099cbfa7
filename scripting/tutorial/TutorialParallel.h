#pragma once

#include "scripting/tutorial/TutorialBranch.h"
#include "scripting/tutorial/TutorialPrefab.h"

// Runs linear branches side by side and completes when all of them have (or, with AnyIsFine, the first).
// It never has a current stage.
class TutorialParallel : public TutorialBranch<TutorialPrefab> {
public:
    static void Describe(engine::ClassBuilder<TutorialParallel>& c);

    bool AnyIsFine = false;

    TutorialParallel() = default;
    TutorialParallel(const TutorialParallel& other);

    StartEvent& OnStartEvent() override { return onStartEvent_; }
    StopEvent& OnStopEvent() override { return onStopEvent_; }
    // None: every child's completion reaches TryContinue.
    TutorialStage* currentStage() const override { return nullptr; }
    void TryContinue() override;
    // A jump has nowhere to go in a parallel branch.
    void StateChange(TutorialStage* /*stage*/) override {}

protected:
    void Begin() override;
    void End() override;

private:
    StartEvent onStartEvent_;
    StopEvent onStopEvent_;
};
