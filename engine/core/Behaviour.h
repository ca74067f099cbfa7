#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Trackable.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace engine {

class Object;
class Transform;
class Behaviour;

// Makes the copy of a component for a template copy.
using BehaviourCopier = std::unique_ptr<Behaviour> (*)(const Behaviour&);

template <class T>
std::unique_ptr<Behaviour> CopyBehaviour(const Behaviour& original) {
    return std::make_unique<T>(static_cast<const T&>(original));
}

// A component with a lifecycle, attached to one scene object.
//
// The runtime calls, each guarded (an exception is logged as an error line and the frame goes on):
// - Awake once, when the object is first active in the hierarchy (at once when added to an active
//   object; for an inactive copy when it is first activated), even when the behaviour is disabled;
// - OnEnable each time it becomes enabled on an active object, right after Awake the first time;
// - Start once, before its first Update, at the next start point of the frame (see Runtime);
// - Update each frame and LateUpdate after every Update of the frame, while enabled and active;
// - OnDisable when it stops being enabled on an active object (disabled, deactivated, destroyed);
// - OnDestroy when it is destroyed after having woken;
// - OnApplicationPause(true/false), OnApplicationFocus(true/false) and OnApplicationQuit, to awake
//   behaviours on active objects;
// - OnTransformParentChanged on the object's behaviours after a re-parenting, and
//   OnTransformChildrenChanged on the parent's behaviours when its child list changed.
//
// Copying (for template copies) goes through the copier recorded by Object::AddComponent<T>,
// which is T's copy constructor; a behaviour that cannot be copy-constructed overrides Clone.
// The engine's own state (object, wake, routines) is never copied: the copy starts fresh.
class Behaviour : public Trackable, public LogContext {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Trackable(other), LogContext(other), enabled_(other.enabled_) {}
    Behaviour& operator=(const Behaviour&) = delete;
    ~Behaviour() override;

    Object& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    const std::string& Name() const;
    std::string LogName() const override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsAwake() const { return awake_; }

    // The first component of that class on the same object (defined in Object.h).
    template <class T>
    T* GetComponent() const;

    // ---- routines ----
    // Runs the routine's first step at once. An inactive object refuses (error line, empty handle);
    // a disabled behaviour may still host routines.
    RoutineHandle StartRoutine(Routine routine);
    // The same, with a name that StopRoutine(name) finds.
    RoutineHandle StartRoutine(std::string_view name, Routine routine);
    // The safe start: nothing starts (and no line is written) when the host is absent or is not
    // both active in the hierarchy and enabled.
    static RoutineHandle StartRoutineSafe(Behaviour* host, Routine routine);
    bool StopRoutine(RoutineHandle handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    virtual std::unique_ptr<Behaviour> Clone() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // These two, left to the base, note that the class has none of its own, and the frame passes skip the
    // behaviour from then on. An override must not call them.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // The window gained (true) or lost the input focus.
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}

private:
    friend class Object;
    friend class Runtime;
    friend class RoutineScheduler;

    // The engine's registries of live components (renderers, sorting groups, colliders) follow this: it is called
    // as the behaviour joins the runtime's per-frame lists (just before its OnEnable) and as it leaves them (just
    // before its OnDisable, or with none when it is dropped at teardown). Private, so that a subclass's own
    // OnEnable or OnDisable can never forget to keep a registry right.
    virtual void OnLiveChanged(bool /*live*/) {}

    Object* owner_ = nullptr;
    BehaviourCopier copier_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not: in the runtime's frame lists
    bool started_ = false;
    bool destroying_ = false;
    bool destroyPending_ = false;
    bool startQueued_ = false;
    bool quietUpdate_ = false;  // the base Update ran: the class has none
    bool quietLateUpdate_ = false;
    static constexpr uint32_t kNotListed = UINT32_MAX;
    uint32_t updateIndex_ = kNotListed;  // place in the runtime's Update list
    uint32_t lateUpdateIndex_ = kNotListed;
    uint32_t startIndex_ = 0;  // place in the start queue while startQueued_
    std::vector<uint32_t> routines_;
};

}  // namespace engine
