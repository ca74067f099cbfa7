/*
 * Links a behaviour to the object it sits on and, through that object, to the runtime that drives
 * it. Enabling goes to Reconcile, while routines start through the runtime's scheduler and are
 * stopped through RoutineScheduler with this behaviour as host.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::Update() {
    quietUpdate_ = true;
}

void Behaviour::LateUpdate() {
    quietLateUpdate_ = true;
}

Transform& Behaviour::GetTransform() const {
    return owner_->GetTransform();
}

const std::string& Behaviour::Name() const {
    static const std::string none;
    // The shared empty string lets an unattached behaviour return a reference that stays valid.
    return owner_ ? owner_->Name() : none;
}

std::string Behaviour::LogName() const {
    return Name();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already changed here, so Reconcile sees the new state.
    if (owner_) owner_->GetRuntime().Reconcile(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
    return owner_ && enabled_ && owner_->ActiveInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return StartRoutine(std::string_view(), std::move(routine));
}

RoutineHandle Behaviour::StartRoutine(std::string_view name, Routine routine) {
    if (!owner_) {
        Log::Error("routine not started: the behaviour is on no object");
        return {};
    }
    return owner_->GetRuntime().Routines().Start(*this, std::move(routine), name);
}

RoutineHandle Behaviour::StartRoutineSafe(Behaviour* host, Routine routine) {
    // This also refuses a host or owner in the middle of destruction, which may still count as
    // active and enabled.
    if (!host || host->destroying_ || !host->IsActiveAndEnabled() || host->owner_->IsDestroying()) return {};
    return host->StartRoutine(std::move(routine));
}

bool Behaviour::StopRoutine(RoutineHandle handle) {
    // A handle of another host's routine is not this host's to stop.
    if (RoutineScheduler::HostOf(handle) != this) return false;
    return RoutineScheduler::Stop(handle);
}

void Behaviour::StopRoutine(std::string_view name) {
    RoutineScheduler::StopNamed(*this, name);
}

void Behaviour::StopAllRoutines() {
    RoutineScheduler::StopAll(*this);
}

std::unique_ptr<Behaviour> Behaviour::Clone() const {
    // Without a copier the result is null, and Object::CopyTree then logs an error and leaves the
    // component out.
    return copier_ ? copier_(*this) : nullptr;
}

}  // namespace engine
