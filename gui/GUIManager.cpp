#include "gui/GUIManager.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "gui/UIDialog.h"
#include "world/GameCamera.h"
#include "world/views/EntityFarmView.h"

REGISTER_CLASS(GUIManager, engine::Behaviour)

void GUIManager::CallInQueue(std::function<void()> action, bool ignoreDrag, bool ignorePopup, bool ignoreRestrictions) {
    if (!action) return;
    queue_.push_back({engine::Runtime::Current().Time().FrameCount(), std::move(action), ignoreDrag, ignorePopup,
                      ignoreRestrictions});
}

bool GUIManager::AnyWindowsOpened(bool /*ignorePopups*/, bool ignoreDrag, bool ignoreRestrictions) {
    if (!ignoreRestrictions && GameCamera::Has(GameCamera::currentRestrictions, GameCamera::Restrictions::UI))
        return true;
    if (!ignoreDrag && EntityFarmView::CurrentMode() != EntityFarmView::Mode::Normal) return true;
    // The dialog is neither a popup nor secondary, so it counts whatever the flags.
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
    // The length is read again at every step: an action may queue others, and they are tried in the same walk.
    for (size_t i = 0; i < queue_.size();) {
        const Queued& entry = queue_[i];
        if (entry.frame >= frame || AnyWindowsOpened(entry.ignorePopup, entry.ignoreDrag, entry.ignoreRestrictions)) {
            ++i;
            continue;
        }
        std::function<void()> action = std::move(queue_[i].action);
        queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
        action();
    }
}
