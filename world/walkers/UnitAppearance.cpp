/*
 * Drives the animator of a walking look from move and stop reports, and varies what it plays while
 * standing. Spawn copies a template and Awake finds the copy's animator. OnMove and OnStop share
 * IsMoving, which RandomUpdater reads to end itself once walking resumes. Idle variety comes in
 * two ways: OnStop picks one state per stop, while StartAnimationLoop chains cross-fades without
 * end on another behaviour, which keeps the handle. State triggers do nothing, and time
 * measurements give zero, while IsAnimatorReady is false.
 */
#include "world/walkers/UnitAppearance.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/time/Random.h"
#include "visuals/TweenScaleMulti.h"

REGISTER_CLASS(UnitAppearance, engine::Behaviour)

using engine::Vector3;

namespace {

constexpr float kSpawnPopSeconds = 0.75f;
constexpr float kIdleCrossFadeSeconds = 0.1f;
constexpr float kRandomRenewSeconds = 1.0f;

// Runs on the owner, not on the look, so it holds only the animator and its own copy of the states.
engine::Routine IdleLoop(engine::Ref<engine::Animator> animator, std::vector<AnimationState> states,
                         StringHashed firstState) {
    // Carries the DurationOffset of the state chosen in one round into the wait of the next, when
    // that state is the one playing.
    float offset = 0.0f;
    if (firstState.IsDefined()) {
        if (engine::Animator* a = animator.Get()) a->CrossFadeInFixedTime(firstState.Hash(), kIdleCrossFadeSeconds);
        firstState = {};
    }
    while (true) {
        // Gives the animator a frame to take up the cross-fade just requested, so the state
        // measured below is the new one.
        co_await engine::Wait::NextFrame();
        engine::Animator* a = animator.Get();
        if (!a) co_return;
        engine::Animator::StateInfo state = a->NextState(0);
        // Outside a transition there is no next state and its length is not positive, so the
        // current state is measured instead.
        if (state.length <= 0.0f) state = a->CurrentState(0);
        const float fraction = state.normalizedTime - std::floor(state.normalizedTime);
        // Only the fraction of the running cycle counts: with length 2 and normalizedTime 3.25 the
        // fraction is 0.25, so the wait is 1.5 seconds plus the offset.
        co_await engine::Wait::Seconds(offset + state.length * (1.0f - fraction));
        // The animator may have been destroyed during the wait, so the reference is resolved again
        // before use.
        a = animator.Get();
        if (!a) co_return;
        const AnimationState& next = states[engine::Random::Range(0, static_cast<int>(states.size()))];
        offset = next.DurationOffset;
        a->CrossFadeInFixedTime(next.Hash(), kIdleCrossFadeSeconds);
    }
}

}  // namespace

void UnitAppearance::Describe(engine::ClassBuilder<UnitAppearance>& c) {
    c.Field("Animator", &UnitAppearance::Animator)
        .Field("ScalingNode", &UnitAppearance::ScalingNode)
        .Field("CallWithTriggers", &UnitAppearance::CallWithTriggers)
        .Field("_idleAnimationStates", &UnitAppearance::_idleAnimationStates)
        .Field("OnPauseAnimation", &UnitAppearance::OnPauseAnimation)
        .Field("idleAnimationStates", &UnitAppearance::idleAnimationStates);
}

void UnitAppearance::Awake() {
    // A copy of a look carries the original's routine handle; it names nothing of the copy's.
    randomUpdater.Reset();
    engine::Animator* animator = Owner().GetComponent<engine::Animator>();
    // The search below the object includes inactive children.
    if (!animator) animator = Owner().GetComponentInChildren<engine::Animator>(true);
    Animator = animator;
    if (!ScalingNode) ScalingNode = &Owner();
    trans = ScalingNode;
}

engine::Transform& UnitAppearance::Trans() const {
    engine::Object* node = trans.Get();
    return node ? node->GetTransform() : GetTransform();
}

void UnitAppearance::OnAfterDeserialize() {
    if (idleAnimationStates.empty()) return;
    // The old names are appended to the current list, then cleared, so a second call adds no
    // duplicates.
    for (StringHashed& name : idleAnimationStates)
        _idleAnimationStates.emplace_back(name.Value());
    idleAnimationStates.clear();
    idleAnimationStates.shrink_to_fit();
}

UnitAppearance* UnitAppearance::Spawn(engine::Object& appearanceNode, engine::Object& appearancePrefab) {
    engine::Object* copy = engine::Object::Instantiate(appearancePrefab, &appearanceNode);
    engine::Transform& transform = copy->GetTransform();
    transform.SetLocalPosition(Vector3::Zero());
    // Read before the tween starts, because the tween changes this scale and has to end on it.
    const Vector3 ownScale = transform.LocalScale();
    // Templates are kept inactive; the look is shown at once.
    copy->SetActive(true);
    TweenScaleMulti::Begin(*copy, kSpawnPopSeconds, ownScale,
                           {{0.05f, 0.05f, 0.05f}, {1.1f, 1.1f, 1.1f}, Vector3::One()});
    return copy->GetComponent<UnitAppearance>();
}

void UnitAppearance::Despawn(UnitAppearance* appearance) {
    if (appearance) engine::Destroy(&appearance->Owner());
}

void UnitAppearance::StartAnimationLoop(UnitAppearance* appearance, engine::Behaviour& owner,
                                        engine::RoutineHandle& slot, const StringHashed& firstState) {
    // Stopping comes before the checks, so a null look or one without idle states still ends the
    // old loop and leaves the slot empty.
    owner.StopRoutine(slot);
    slot.Reset();
    if (!appearance || appearance->_idleAnimationStates.empty() || !appearance->Animator) return;
    if (!owner.Owner().ActiveInHierarchy()) return;
    slot = owner.StartRoutine(IdleLoop(appearance->Animator, appearance->_idleAnimationStates, firstState));
}

bool UnitAppearance::IsAnimatorReady() const {
    const engine::Animator* animator = Animator.Get();
    return animator && animator->IsInitialized();
}

void UnitAppearance::TurnToPlayer() {
    TurnToward(Trans().Position() + Vector3::One());
}

// A request made before the animator is ready is dropped, not queued. Without triggers, a hash
// unknown to layer 0 is ignored.
void UnitAppearance::TriggerState(int32_t hash) {
    if (!IsAnimatorReady()) return;
    engine::Animator& animator = *Animator;
    if (CallWithTriggers) {
        animator.SetTrigger(hash);
    } else if (animator.HasState(0, hash)) {
        animator.Play(hash, 0);
    }
}

void UnitAppearance::TriggerState(std::string_view name) {
    TriggerState(engine::NameHash::Of(name));
}

void UnitAppearance::OnMove(Vector3 /*position*/, float speed) {
    IsMoving = true;
    TriggerState(Hash::Move);
    // A factor of 3 is sent as 2.5 and a factor of 0 as 0.1.
    if (IsAnimatorReady()) Animator->SetFloat(Hash::speed, std::clamp(speed, MinMoveSpeed, MaxMoveSpeed));
}

void UnitAppearance::OnStop() {
    IsMoving = false;
    // Every step sets the Move trigger, so one may still be pending; left set, it could start the
    // walk animation again after the stop.
    if (CallWithTriggers && IsAnimatorReady()) Animator->ResetTrigger(Hash::Move);
    if (!IsAnimatorReady() || _idleAnimationStates.empty()) return;
    // Replaces an updater still waiting from an earlier stop, so two never run at once.
    StopRoutine(randomUpdater);
    randomUpdater.Reset();
    if (Owner().ActiveInHierarchy()) randomUpdater = StartRoutine(RandomUpdater());
    const int chosen = engine::Random::Range(0, static_cast<int>(_idleAnimationStates.size()));
    TriggerState(_idleAnimationStates[chosen].Hash());
}

void UnitAppearance::OnPause() {
    if (OnPauseAnimation.Value().empty() || !IsAnimatorReady()) return;
    Animator->Play(OnPauseAnimation.Hash());
}

void UnitAppearance::speed(float value) {
    _speed = value;
    if (IsAnimatorReady()) Animator->SetFloat(Hash::Speed, value);
}

float UnitAppearance::CurrentAnimationTime() const {
    if (!IsAnimatorReady()) return 0.0f;
    return Animator->CurrentState(0).length;
}

float UnitAppearance::CurrentAnimationTimeLeft() const {
    if (!IsAnimatorReady()) return 0.0f;
    const engine::Animator::StateInfo state = Animator->CurrentState(0);
    return state.length * (1.0f - state.normalizedTime);
}

engine::RoutineHandle UnitAppearance::WaitForAnim(bool precise) {
    if (!Owner().ActiveInHierarchy()) return {};
    return StartRoutine(precise ? WaitForAnimPrecise() : WaitForAnimPlain());
}

engine::Routine UnitAppearance::RandomUpdater() {
    while (true) {
        // Renewed about once a second while standing, for animator transitions that read it.
        if (engine::Animator* animator = Animator.Get()) animator->SetFloat(Hash::random, engine::Random::Value());
        co_await engine::Wait::Seconds(kRandomRenewSeconds);
        if (IsMoving) {
            // The routine clears its own handle before ending, so the slot does not name a
            // finished routine.
            randomUpdater.Reset();
            co_return;
        }
    }
}

engine::Routine UnitAppearance::WaitForAnimPlain() {
    // A state requested in this frame becomes current only after the animator updates, so
    // measuring waits a frame.
    co_await engine::Wait::NextFrame();
    co_await engine::Wait::Seconds(CurrentAnimationTimeLeft());
}

engine::Routine UnitAppearance::WaitForAnimPrecise() {
    if (!IsAnimatorReady()) co_return;
    const int32_t noted = Animator->CurrentState(0).shortNameHash;
    while (true) {
        co_await engine::Wait::NextFrame();
        // Compares name hashes, so a state that merely loops keeps the wait going; losing the
        // animator ends it.
        if (!IsAnimatorReady() || Animator->CurrentState(0).shortNameHash != noted) co_return;
    }
}
