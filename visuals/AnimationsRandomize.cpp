/*
 * Gives the animators and clip players of a group a random start time and speed at every enable.
 * Awake completes the two lists once and OnEnable walks them, so objects added to the hierarchy
 * later are not picked up.
 */
#include "visuals/AnimationsRandomize.h"

#include "engine/anim/AnimationClip.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/time/Random.h"

REGISTER_CLASS(AnimationsRandomize, engine::Behaviour)

namespace {

template <class T>
void FillFromHierarchy(std::vector<engine::Ref<T>>& list, const engine::Object& root) {
    // A list with even one authored entry is used as it stands; the search does not add to it.
    if (!list.empty()) return;
    for (T* found : root.GetComponentsInChildren<T>(true))
        list.emplace_back(found);
}

}  // namespace

void AnimationsRandomize::Describe(engine::ClassBuilder<AnimationsRandomize>& c) {
    c.Field("SpeedRange", &AnimationsRandomize::SpeedRange)
        .Field("Mecanim", &AnimationsRandomize::Mecanim)
        .Field("Legacy", &AnimationsRandomize::Legacy);
}

void AnimationsRandomize::Awake() {
    FillFromHierarchy(Mecanim, Owner());
    FillFromHierarchy(Legacy, Owner());
}

float AnimationsRandomize::RandomSpeed() const {
    // A range of 0.8 to 1.2 and a draw of 0.25 give 0.9; equal ends give that speed each time.
    return engine::Mathf::Lerp(SpeedRange.x, SpeedRange.y, engine::Random::Value());
}

void AnimationsRandomize::OnEnable() {
    for (const engine::Ref<engine::Animator>& animator : Mecanim) {
        if (!animator) continue;
        // A tag names the state to start in; an untagged state (tag hash 0) restarts itself.
        const int32_t state = animator->CurrentState(0).tagHash;
        animator->Play(state, 0, engine::Random::Value());
        animator->SetSpeed(RandomSpeed());
    }
    for (const engine::Ref<engine::ClipPlayer>& player : Legacy) {
        if (!player || !player->DefaultClip()) continue;
        const std::string& name = player->DefaultClip()->Name();
        // A fade that is refused leaves this player's time and speed untouched.
        if (!player->CrossFade(name, kLegacyFade)) continue;
        engine::ClipPlayer::State* clip = player->GetState(name);
        if (!clip) continue;
        clip->SetTime(engine::Random::Value());
        clip->SetNormalizedSpeed(RandomSpeed());
    }
}
