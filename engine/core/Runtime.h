#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/AnimationStage.h"
#include "engine/core/Ref.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/FrameTime.h"

namespace engine {

class Object;
class Behaviour;
class DataObject;

// The frame driver: owns the scene (root objects and their trees), the data objects, the frame
// clock and the routine scheduler, and runs frames one at a time.
//
// Step(delta) runs one frame in this order, and nothing else ever runs a frame:
//   1. frame time: the frame count goes up, delta and the times advance;
//   2. input: the input hook (the windowed backend's events; nothing when headless);
//  2a. network: the network hook (the HTTP client moves its exchanges on without waiting and completes those
//      that ended, so a routine waiting on a reply sees it in this frame's routine pass);
//  2b. scene loads: the scene hook (background scene loads move on, and one that is ready builds its objects,
//      whose behaviours start at the start point below);
//  2c. pointer events: the interface toolkit's event system turns this frame's pointer state into presses,
//      clicks, drags and hovers (nothing while no event system is current), so Update already sees a click's
//      effects;
//   3. start point: Start of every behaviour that woke and was enabled since the last start point;
//  3a. fixed steps: the fixed-step hook (the physics steps due in this frame, each followed by the
//      routines that wait for a physics step; nothing when no hook is set);
//   4. per-frame: Update of every started, enabled behaviour on an active object, in the order they
//      were enabled; one enabled during this pass gets its first Update next frame;
//   5. routines due this frame: waits for the next frame, for seconds of frame time or real time,
//      and for conditions, in the order they began waiting (all of them from the next frame on);
//   6. start point again, so behaviours woken during 4 and 5 start before any after-frame call;
//  6a. animation: every member of the animation stage (tweens, clip players, state machines, particle
//      systems, the timeline director), in the order they went live; one that goes live during the stage
//      is first advanced next frame. So the after-frame callbacks see this frame's poses and particles, and
//      what they (or an end-of-frame routine) write to them is what this frame draws;
//   7. after-frame: LateUpdate, as in 4;
//   8. end of frame: the end-of-frame waits, in the order they began waiting;
//   9. destruction: objects, behaviours and data objects destroyed "at the end of the frame" go, in
//      the order it was asked for;
//  9a. interface: the toolkit's queued layouts run (each controller once), then the graphics marked for a rebuild
//      make their vertex lists; headless too, so tests read the layout and the vertices of the frame;
//  10. drawing: the draw hook (nothing when headless).
// A routine waiting for another routine resumes right after the routine step in which that one
// ended; when it was stopped from a callback, no later than the next routine or end-of-frame pass.
//
// An exception that leaves a behaviour callback or a routine step is caught here, logged as an
// error line ("<callback> failed: <what>" with the behaviour as context; "routine failed: <what>"),
// and the frame goes on; a routine that failed ends.
//
// Pause(), Resume() and Quit() deliver OnApplicationPause(true), OnApplicationPause(false) and
// OnApplicationQuit to every awake behaviour on an active object: roots in scene order, each object
// before its children, children in child order, components in component order. Focus(gained) delivers
// OnApplicationFocus the same way.
//
// Objects are created in the current runtime: the most recently constructed one still alive, or a
// process-wide default when none was constructed. All of this is main-thread only.
class Runtime {
public:
    Runtime();
    // Destroys every object (OnDisable, OnDestroy) and data object.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();

    void Step(float delta);
    void Pause();
    void Resume();
    void Quit();
    void Focus(bool focused);

    // True on the thread that runs the frames: the one that made the runtime, or the last to step one.
    static bool IsMainThread();

    FrameTime& Time() { return time_; }
    const FrameTime& Time() const { return time_; }
    RoutineScheduler& Routines() { return routines_; }
    AnimationStage& Animation() { return animation_; }

    void SetInputHook(std::function<void()> hook) { inputHook_ = std::move(hook); }
    void SetDrawHook(std::function<void()> hook) { drawHook_ = std::move(hook); }
    void SetFixedStepHook(std::function<void()> hook) { fixedStepHook_ = std::move(hook); }
    // The interface toolkit's two stages (2c and 9a); it sets them itself when its first component wakes.
    void SetPointerEventHook(std::function<void()> hook) { pointerHook_ = std::move(hook); }
    void SetInterfaceHook(std::function<void()> hook) { interfaceHook_ = std::move(hook); }
    bool HasInterfaceHook() const { return static_cast<bool>(interfaceHook_); }
    bool HasPointerEventHook() const { return static_cast<bool>(pointerHook_); }
    void SetSceneHook(std::function<void()> hook) { sceneHook_ = std::move(hook); }
    // The HTTP client's step (2a); it sets it itself with its first request.
    void SetNetworkHook(std::function<void()> hook) { networkHook_ = std::move(hook); }
    bool HasNetworkHook() const { return static_cast<bool>(networkHook_); }

    // Root objects in scene order.
    const std::vector<Object*>& Roots() const { return roots_; }
    // An object by a path of names from the roots ("Root/Child/Grandchild"), inactive ones included.
    Object* Find(std::string_view path) const;
    // Destroys at once every root not kept across scenes.
    void UnloadScene();

    // Number of behaviours in the per-frame lists (enabled on active objects).
    size_t LiveBehaviourCount() const { return liveCount_; }

    // Moves whenever an object changes parent, so that caches of what lies under what know when to rebuild.
    uint64_t ReparentCount() const { return reparentCount_; }

    // ---- used by Object, Behaviour and DataObject ----
    void DestroyNow(Object& object);
    void DestroyNow(Behaviour& behaviour);
    void DestroyNow(DataObject& data);
    void DestroyLater(Object& object);
    void DestroyLater(Behaviour& behaviour);
    void DestroyLater(DataObject& data);
    // Handles read as none at once; the memory goes with the frame's destruction step (step 9), so code that
    // still holds the object in the same frame can ask whether it is gone.
    void Retire(DataObject& data);
    DataObject* AdoptData(std::unique_ptr<DataObject> data);
    // Wakes, enables or disables a behaviour as its object's state and its enabled flag now ask.
    void Reconcile(Behaviour& behaviour);
    // Runs a callback of a behaviour inside the engine's guard.
    void Guard(Behaviour& behaviour, const char* callback, void (Behaviour::*method)());

private:
    friend class Object;

    // One per-frame pass's list: the live behaviours whose class may have the pass's method, in the order they were
    // enabled. One found to have none (the base's method ran) leaves it for good, so a town of views and machines
    // without per-frame methods costs the passes nothing.
    struct PassList {
        std::vector<Behaviour*> members;  // nullptr where one left
        bool Behaviour::*quiet;           // the behaviour's flag that its class has no such method
        uint32_t Behaviour::*index;       // its place in `members`, kNotListed when not listed
        bool holes = false;
    };

    void RunStarts();
    void RunPass(PassList& pass, const char* callback, void (Behaviour::*method)());
    void RunPendingDestroys();
    void CompactLive();
    static void Compact(PassList& pass);
    static void Join(PassList& pass, Behaviour& b);
    static void Leave(PassList& pass, Behaviour& b);
    void AddLive(Behaviour& b);
    void RemoveLive(Behaviour& b);
    void Broadcast(const std::function<void(Behaviour&)>& call);
    void DeleteTree(Object* object);
    void Forget(Behaviour& b);
    // Numbers an object (and its subtree) just added at the end of a child list or of the roots in the room its
    // parent has left; without room, the whole scene is numbered again at the next ask.
    void NumberAppended(Object& object);
    // Numbers a subtree depth first from `next`, leaving `gap` free numbers after each object's subtree, and
    // answers the next free number.
    uint64_t NumberSubtree(Object& top, uint64_t next, uint64_t gap);
    // Gives every object its Object::SceneOrder afresh, when the order changed in a way appending cannot follow.
    void NumberScene();

    FrameTime time_;
    RoutineScheduler routines_;
    AnimationStage animation_;
    std::vector<Object*> roots_;     // owned
    std::vector<DataObject*> data_;  // owned
    PassList updates_;
    PassList lateUpdates_;
    std::vector<Behaviour*> startQueue_;
    std::vector<Ref<Trackable>> pendingDestroy_;
    std::vector<DataObject*> retired_;  // still owned through data_
    size_t liveCount_ = 0;
    uint64_t reparentCount_ = 0;
    bool sceneNumbered_ = false;
    uint64_t rootsLast_ = 0;  // the highest number a root's subtree holds
    struct NumberingStep {
        Object* object;
        size_t child;
    };
    std::vector<NumberingStep> numbering_;
    int passDepth_ = 0;
    bool inStep_ = false;
    std::function<void()> inputHook_;
    std::function<void()> drawHook_;
    std::function<void()> fixedStepHook_;
    std::function<void()> pointerHook_;
    std::function<void()> interfaceHook_;
    std::function<void()> sceneHook_;
    std::function<void()> networkHook_;
    Runtime* previous_;
    FrameTime* previousTime_;
};

// Destroys at the end of the frame (step 9 of the frame order). Null-safe; handles read as none
// once it is done.
void Destroy(Object* object);
void Destroy(Behaviour* behaviour);
void Destroy(DataObject* data);
// Destroys at once: OnDisable and OnDestroy of the behaviours (the whole subtree for an object)
// run before this returns, and every handle reads as none afterwards.
void DestroyNow(Object* object);
void DestroyNow(Behaviour* behaviour);
void DestroyNow(DataObject* data);
// Runtime::Retire; null-safe.
void Retire(DataObject* data);

}  // namespace engine
