/*
 * While enabled, listens to the storage update event and plays the upgraded state on its animator
 * when the updated storage's key equals the authored tag.
 */
#include "world/views/StoreUpgradeViewer.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(StoreUpgradeViewer, engine::Behaviour)

namespace {
// The state of the viewer's state machine that shows the upgrade.
constexpr const char* kUpgradedState = "up";
}  // namespace

void StoreUpgradeViewer::Describe(engine::ClassBuilder<StoreUpgradeViewer>& c) {
    c.Field("TargetAnimatior", &StoreUpgradeViewer::TargetAnimatior)
        .Field("TargetStoreTag", &StoreUpgradeViewer::TargetStoreTag);
}

// Tries the children in order and stops at the first one that yields an animator; when none does,
// the present reference stays.
void StoreUpgradeViewer::Reset() {
    for (engine::Object* child : Owner().Children())
        if (auto* machine = child->GetComponentInChildren<engine::Animator>(true)) {
            TargetAnimatior = machine;
            return;
        }
}

void StoreUpgradeViewer::OnEnable() {
    upgradeToken_ = PlayerItems::Storage::OnStorageUpdate.Subscribe(
        [this](PlayerItems::Storage* storage, MapObject* upgraded) { OnUpgraded(storage, upgraded); });
}

void StoreUpgradeViewer::OnDisable() {
    PlayerItems::Storage::OnStorageUpdate.Unsubscribe(upgradeToken_);
    upgradeToken_ = {};
}

void StoreUpgradeViewer::OnUpgraded(PlayerItems::Storage* storage, MapObject*) {
    // The event is shared by all storages, so the key decides which viewers react; the match is
    // exact.
    if (!storage || storage->Key() != TargetStoreTag) return;
    if (engine::Animator* machine = TargetAnimatior.Get()) machine->Play(kUpgradedState);
}
