#include "world/views/EntityFarmView.h"

#include "foundation/Extensions.h"
#include "gui/GUIManager.h"

namespace {
Callback<void(EntityFarmView::Mode)> WithWindowGuard(void (*guard)(EntityFarmView::Mode)) {
    Callback<void(EntityFarmView::Mode)> callback;
    callback.Subscribe(guard);
    return callback;
}
}  // namespace

Callback<void(EntityFarmView::Mode)> EntityFarmView::OnModeChanged = WithWindowGuard(&EntityFarmView::WindowGuard);

void EntityFarmView::CurrentMode(Mode mode) {
    if (mode == currentMode) return;
    currentMode = mode;
    if (mode == Mode::Upgrade || mode == Mode::Upgrade10 || mode == Mode::UpgradeMax) lastUpgradeMode = mode;
    Extensions::Execute(OnModeChanged, mode);
}

void EntityFarmView::ForceMode(Mode mode) {
    Extensions::Execute(OnModeChanged, mode);
}

void EntityFarmView::WindowGuard(Mode mode) {
    // Subscribed again on every mode event, so it is there once exactly while such a mode is on.
    Callback<void(WindowBase*)>& opened = GUIManager::OnWindowOpened();
    opened.Unsubscribe(cancelUpgradeToken);
    cancelUpgradeToken = {};
    if (mode >= Mode::Upgrade && mode <= Mode::Friends)
        cancelUpgradeToken = opened.Subscribe(&EntityFarmView::CancelUpgradeOnWindow);
}

void EntityFarmView::CancelUpgradeOnWindow(WindowBase* /*window*/) {
    if (GUIManager::AnyWindowsOpened(true, true, true)) CurrentMode(Mode::Normal);
}
