/*
 * Passes an entity's states and direct calls on to the animator of its current view. OnViewEnable
 * finds that animator and OnViewDisable drops it, so between views the calls fall through their
 * null checks. A state change is looked up in the settings table and played by name through
 * SwitchToState. Parameter calls by name are hashed and handed to the overload that takes the
 * hash.
 */
#include "entities/components/ComponentAnimatorData.h"

#include "engine/anim/NameHash.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/components/ComponentAnimator.h"

REGISTER_ROOT_CLASS(ComponentAnimatorData)

// Out of line, so the kind is complete wherever the data is made or deleted.
ComponentAnimatorData::ComponentAnimatorData() = default;
ComponentAnimatorData::~ComponentAnimatorData() = default;

void ComponentAnimatorData::OnViewEnable(EntityView* view) {
    ComponentDataBase::OnViewEnable(view);
    animator = GetComponent<engine::Animator>();
    // SetEnable may have been called while there was no view, or on an earlier one, so the
    // remembered flag is applied to the animator just found.
    if (engine::Animator* machine = animator.Get()) machine->SetEnabled(isEnabled);
}

void ComponentAnimatorData::OnViewDisable() {
    ComponentDataBase::OnViewDisable();
    animator = nullptr;
}

void ComponentAnimatorData::OnStateChanged(uint8_t state) {
    if (!animator) return;
    const ComponentAnimatorSettings* table = Settings();
    const AnimState* entry = table ? (*table)[static_cast<EntityState>(state)] : nullptr;
    // A state without a line in the table leaves the current animation playing.
    if (entry) SwitchToState(entry->Name);
}

void ComponentAnimatorData::SetEnable(bool enabled) {
    isEnabled = enabled;
    if (engine::Animator* machine = animator.Get()) machine->SetEnabled(enabled);
}

float ComponentAnimatorData::AnimationLength() const {
    engine::Animator* machine = animator.Get();
    return machine ? machine->CurrentState(0).length : 0.0f;
}

float ComponentAnimatorData::TimeTillAnimationEnd() const {
    engine::Animator* machine = animator.Get();
    if (!machine) return 0.0f;
    engine::Animator::StateInfo current = machine->CurrentState(0);
    // normalizedTime counts loops, with 1 as the end of the first: at length 2, a time of 0.25
    // leaves 1.5 seconds, and 1.25 in a looping state gives -0.5.
    return (1.0f - current.normalizedTime) * current.length;
}

void ComponentAnimatorData::SwitchToState(std::string_view state) {
    engine::Animator* machine = animator.Get();
    if (machine && machine->HasController()) machine->Play(state);
}

void ComponentAnimatorData::ForceNomralizedTime(float normalizedTime) {
    engine::Animator* machine = animator.Get();
    if (!machine || !machine->HasController()) return;
    engine::Animator::StateInfo target = machine->NextState(0);
    // Outside a transition there is no next state and its length reads 0, so the current state is
    // used. During a transition the target is chosen, since replaying the current state would undo
    // the move.
    if (target.length <= 0.0f) target = machine->CurrentState(0);
    // The time is a fraction of the state, not seconds: 0.5 starts it halfway through.
    machine->Play(target.shortNameHash, 0, normalizedTime);
}

void ComponentAnimatorData::ResetTrigger(const std::vector<std::string>& names) {
    engine::Animator* machine = animator.Get();
    if (!machine) return;
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        machine->ResetTrigger(*it);
}

void ComponentAnimatorData::SetTrigger(std::string_view name) {
    // A caller that sets the same parameter often can keep the hash and use the other overload,
    // which skips hashing the name on each call.
    SetTrigger(engine::NameHash::Of(name));
}
void ComponentAnimatorData::SetTrigger(int32_t hash) {
    if (engine::Animator* machine = animator.Get()) machine->SetTrigger(hash);
}
void ComponentAnimatorData::SetFloat(std::string_view name, float value) {
    SetFloat(engine::NameHash::Of(name), value);
}
void ComponentAnimatorData::SetFloat(int32_t hash, float value) {
    if (engine::Animator* machine = animator.Get()) machine->SetFloat(hash, value);
}
void ComponentAnimatorData::SetInteger(std::string_view name, int32_t value) {
    SetInteger(engine::NameHash::Of(name), value);
}
void ComponentAnimatorData::SetInteger(int32_t hash, int32_t value) {
    if (engine::Animator* machine = animator.Get()) machine->SetInteger(hash, value);
}
void ComponentAnimatorData::SetBool(std::string_view name, bool value) {
    SetBool(engine::NameHash::Of(name), value);
}
void ComponentAnimatorData::SetBool(int32_t hash, bool value) {
    if (engine::Animator* machine = animator.Get()) machine->SetBool(hash, value);
}

bool ComponentAnimatorData::HasParameter(int32_t hash) const {
    engine::Animator* machine = animator.Get();
    return machine && machine->HasParameter(hash);
}
bool ComponentAnimatorData::HasParameter(std::string_view name) const {
    return HasParameter(engine::NameHash::Of(name));
}
