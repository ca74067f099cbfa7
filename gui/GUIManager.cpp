#include "gui/GUIManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "gui/UIDialog.h"

REGISTER_CLASS(GUIManager, engine::Behaviour)

void GUIManager::CallInQueue(std::function<void()> action, bool ignoreDrag, bool ignorePopup, bool ignoreRestrictions) {
    if (!action) return;
    queue_.push_back({engine::Runtime::Current().Time().FrameCount(), std::move(action), ignoreDrag, ignorePopup,
                      ignoreRestrictions});
}

bool GUIManager::AnyWindowsOpened() {
    return UIDialog::Open() != nullptr;
}

void GUIManager::CloseAllWindows(bool /*forced*/) {
    // The dialog is the one window that opens so far, and it closes without being asked to by hand.
    UIDialog::Close();
}

void GUIManager::RegisterWindow(engine::Behaviour* window) {
    std::erase_if(windows_, [](const engine::Ref<engine::Behaviour>& w) { return !w; });
    if (window && std::none_of(windows_.begin(), windows_.end(), [window](const auto& w) { return w == window; }))
        windows_.emplace_back(window);
}

void GUIManager::UnregisterWindow(engine::Behaviour* window) {
    std::erase_if(windows_, [window](const engine::Ref<engine::Behaviour>& w) { return !w || w == window; });
}

void GUIManager::Awake() {
    instance_ = this;
}

void GUIManager::OnDestroy() {
    // The queue belongs to the scene's window manager; a new scene starts without it.
    if (instance_ == this) queue_.clear();
}

void GUIManager::Update() {
    const int64_t frame = engine::Runtime::Current().Time().FrameCount();
    while (!queue_.empty() && queue_.front().frame < frame && !AnyWindowsOpened()) {
        std::function<void()> action = std::move(queue_.front().action);
        queue_.pop_front();
        action();
    }
}
