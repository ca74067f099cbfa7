#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "scripting/tutorial/TutorialAction.h"

namespace engine {
class TimelineAsset;
class TimelineDirector;
}  // namespace engine

// Plays a timeline on the director that sits on the first target entity's view, and waits for it to end. The
// director gets its own timeline back when this one stops, also when the stage has ended or gone by then.
class TutorialActionPlayCutsceneAtTarget : public TutorialAction {
public:
    engine::Ref<engine::TimelineAsset> Timeine;
    bool WaitForComplete = true;

    // The director's timeline before the stage.
    engine::Ref<engine::TimelineAsset> originalAsset;

    TutorialActionPlayCutsceneAtTarget() = default;
    TutorialActionPlayCutsceneAtTarget(const TutorialActionPlayCutsceneAtTarget& other)
        : TutorialAction(other), Timeine(other.Timeine), WaitForComplete(other.WaitForComplete) {}

    static void Describe(engine::ClassBuilder<TutorialActionPlayCutsceneAtTarget>& c);

protected:
    void Begin() override;

private:
    engine::TimelineDirector* FindDirector();
    void OnDirectorStopped(uint32_t run);

    uint32_t run_ = 0;
};
