#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The window manager. Until the windows arrive it runs the queue of deferred actions: each runs on a later
// frame than the one that queued it, once no window is open (the dialog is the only window so far).
class GUIManager : public engine::Behaviour {
public:
    static GUIManager* instance() { return instance_.Get(); }

    static void CallInQueue(std::function<void()> action);
    static bool AnyWindowsOpened();
    // Actions waiting in the queue.
    static size_t QueuedCount() { return queue_.size(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Queued {
        int64_t frame;
        std::function<void()> action;
    };
    static inline engine::Ref<GUIManager> instance_;
    static inline std::deque<Queued> queue_;
};
