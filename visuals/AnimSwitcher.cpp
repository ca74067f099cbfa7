/*
 * Plays one named animation state on all its target animators when enabled and another when shown.
 */
#include "visuals/AnimSwitcher.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(AnimSwitcher, BatchAnimatorBase)

void AnimSwitcher::Describe(engine::ClassBuilder<AnimSwitcher>& c) {
    c.Field("Targets", &AnimSwitcher::Targets)
        .Field("OffAnim", &AnimSwitcher::OffAnim)
        .Field("OnAnim", &AnimSwitcher::OnAnim);
}

void AnimSwitcher::OnEnable() {
    PlayOnAll(OffAnim);
}

engine::RoutineHandle AnimSwitcher::Show() {
    PlayOnAll(OnAnim);
    // No routine is started, so the handle is empty.
    return {};
}

void AnimSwitcher::PlayOnAll(const std::string& state) const {
    // Hashed once for all targets; empty ones are skipped.
    const int32_t hash = engine::NameHash::Of(state);
    for (const engine::Ref<engine::Animator>& target : Targets)
        if (target) target->Play(hash);
}
