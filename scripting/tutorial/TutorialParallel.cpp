#include "scripting/tutorial/TutorialParallel.h"

#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"
#include "world/GameCamera.h"

REGISTER_CLASS(TutorialParallel, TutorialAction)

void TutorialParallel::Describe(engine::ClassBuilder<TutorialParallel>& c) {
    DescribeBranch(c);
    c.Field("AnyIsFine", &TutorialParallel::AnyIsFine);
    c.Constant("Name", "Branch/Parallel");
}

TutorialParallel::TutorialParallel(const TutorialParallel& other)
    : TutorialBranch<TutorialPrefab>(other), AnyIsFine(other.AnyIsFine) {}

void TutorialParallel::Begin() {
    Extensions::Execute(onStartEvent_, this);
    if (Stages.empty()) {
        Complete();
        return;
    }
    // A child may complete at once and, with AnyIsFine, complete the branch: no further child starts then.
    std::vector<engine::Ref<TutorialPrefab>> children = Stages;
    for (const auto& child : children) {
        if (IsComplete()) return;
        if (child) child->StageBegin();
    }
}

void TutorialParallel::TryContinue() {
    bool any = false;
    bool all = true;
    for (const auto& child : Stages) {
        if (!child) continue;
        any = any || child->IsComplete();
        all = all && child->IsComplete();
    }
    if (AnyIsFine ? any : all) Complete();
}

// Children that completed are left as they are; the others end, never-started ones included.
void TutorialParallel::End() {
    GameCamera::Disallow(this);
    GameCamera::Unblock(this);
    std::vector<engine::Ref<TutorialPrefab>> children = Stages;
    for (const auto& child : children) {
        if (child && !child->IsComplete()) child->StageEnd();
    }
    Extensions::Execute(onStopEvent_, this);
}
