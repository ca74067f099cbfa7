/*
 * Lends a target's director another timeline for one playing. Begin finds the director, notes its
 * asset, plays Timeine and registers a callback, which first restores the asset and then tells the
 * stage. The callback carries its own references, so the restoring does not depend on the stage.
 */
#include "scripting/stages/TutorialActionPlayCutsceneAtTarget.h"

#include <memory>

#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"

REGISTER_CLASS(TutorialActionPlayCutsceneAtTarget, TutorialAction)

void TutorialActionPlayCutsceneAtTarget::Describe(engine::ClassBuilder<TutorialActionPlayCutsceneAtTarget>& c) {
    c.Constant("Name", "Cutscene/PlayAtTarget")
        .Field("Timeine", &TutorialActionPlayCutsceneAtTarget::Timeine)
        .Field("WaitForComplete", &TutorialActionPlayCutsceneAtTarget::WaitForComplete);
}

// Takes the first director met in list order; missing entities and views without a director are
// passed over.
engine::TimelineDirector* TutorialActionPlayCutsceneAtTarget::FindDirector() {
    if (EntityList* entities = Targets()) {
        for (const engine::Ref<EntityBase>& entity : *entities) {
            if (auto* director = entity ? entity->GetViewComponent<engine::TimelineDirector>() : nullptr)
                return director;
        }
    }
    return nullptr;
}

void TutorialActionPlayCutsceneAtTarget::Begin() {
    ++run_;
    engine::TimelineDirector* director = FindDirector();
    if (!director) {
        // Like every stage whose targets are missing, it lets the script go on.
        engine::Log::Error("No timeline director found on the targets of " + name(), this);
        Complete();
        return;
    }
    // Read before Play is given the new timeline, while the director still has its own.
    originalAsset = director->Asset();
    director->Play(Timeine.Get());
    const uint32_t run = run_;
    engine::Ref<TutorialActionPlayCutsceneAtTarget> self(this);
    engine::Ref<engine::TimelineAsset> original = originalAsset;
    // Shared because the callback is made before AddStopped returns the handle it must remove.
    auto handle = std::make_shared<int>(0);
    *handle = director->AddStopped([self, run, original, handle](engine::TimelineDirector& stopped) {
        stopped.RemoveStopped(*handle);
        stopped.SetAsset(original.Get());
        if (TutorialActionPlayCutsceneAtTarget* stage = self.Get()) stage->OnDirectorStopped(run);
    });
    if (!WaitForComplete) Complete();
}

// A notice numbered 1 does nothing once run_ is 2.
void TutorialActionPlayCutsceneAtTarget::OnDirectorStopped(uint32_t run) {
    if (run == run_) Complete();
}
