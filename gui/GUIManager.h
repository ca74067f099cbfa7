#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class EntityBase;

// The window manager. Until the windows arrive it runs the queue of deferred actions: each runs on a later
// frame than the one that queued it, once nothing it does not ignore blocks it (the dialog is the only window that
// opens so far); a blocked action does not hold back a later one that may run. It knows the windows that
// registered with it when they woke.
class GUIManager : public engine::Behaviour {
public:
    static GUIManager* instance() { return instance_.Get(); }

    // The flags name blockers the action may pass over: a farm-view mode other than Normal, open popups, the
    // camera's interface restriction.
    static void CallInQueue(std::function<void()> action, bool ignoreDrag = false, bool ignorePopup = false,
                            bool ignoreRestrictions = false);
    // Takes the window of class T now and queues its opening for the entity; answers the window. The entity may
    // be gone when the turn comes: the window then opens for none.
    template <class T>
    static T* OpenWindowQueued(EntityBase* entity, bool ignoreDrag = false, bool ignorePopup = false,
                               bool ignoreRestrictions = false) {
        T* window = T::instance();
        if (!window) return nullptr;
        engine::Ref<EntityBase> target(entity);
        CallInQueue([window, target] { window->Open(target.Get()); }, ignoreDrag, ignorePopup, ignoreRestrictions);
        return window;
    }
    // Opens the window now, for no entity; false without a window.
    template <class T>
    static bool OpenWindow(T* window) {
        if (!window) return false;
        window->Open(nullptr);
        return true;
    }
    // Whether the player is busy: the camera restricts the interface, the farm view is in a mode other than
    // Normal, or a window that is not secondary is open. Each flag leaves its blocker out.
    static bool AnyWindowsOpened(bool ignorePopups = false, bool ignoreDrag = false, bool ignoreRestrictions = false);
    // Actions waiting in the queue.
    static size_t QueuedCount() { return queue_.size(); }
    // Closes the open windows, last opened first; without `forced` the windows that only close by hand stay.
    static void CloseAllWindows(bool forced);

    // A window joins when it wakes and leaves when it is destroyed.
    static void RegisterWindow(engine::Behaviour* window);
    static void UnregisterWindow(engine::Behaviour* window);
    // The registered windows of that class or implementing that interface, in registration order.
    template <class T>
    static std::vector<T*> GetWindows() {
        std::vector<T*> found;
        for (const engine::Ref<engine::Behaviour>& window : windows_)
            if (T* match = dynamic_cast<T*>(window.Get())) found.push_back(match);
        return found;
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Queued {
        int64_t frame;
        std::function<void()> action;
        bool ignoreDrag = false;
        bool ignorePopup = false;
        bool ignoreRestrictions = false;
    };
    static inline engine::Ref<GUIManager> instance_;
    static inline std::deque<Queued> queue_;
    static inline std::vector<engine::Ref<engine::Behaviour>> windows_;
};
