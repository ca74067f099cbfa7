#include "gui/GUIManager.h"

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
    if (!ignoreDrag && EntityFarmView::CurrentMode != EntityFarmView::Mode::Normal) return true;
    // The dialog is neither a popup nor secondary, so it counts whatever the flags.
    return UIDialog::Open() != nullptr;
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
