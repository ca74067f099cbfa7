#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "player/PlayerItems.h"

// Plays its "up" animation when a storage of its kind is upgraded.
class StoreUpgradeViewer : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> TargetAnimatior;
    // The name key of the storages it answers.
    std::string TargetStoreTag;

    void OnUpgraded(PlayerItems::Storage* storage, MapObject* upgraded);
    // For the authoring tool: the first state machine among the object's children.
    void Reset();

    static void Describe(engine::ClassBuilder<StoreUpgradeViewer>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Callback<void(PlayerItems::Storage*, MapObject*)>::Token upgradeToken_;
};
