#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "foundation/UnlockableValue.h"

class Player;

// Shows its object once the player's progress opens a gate; evaluated again after every profile load.
class ConditionVisible : public engine::Behaviour {
public:
    UnlockableValue Conditions;

    void Init(Player* player, bool firstLoad);
    void Activate();
    void Deactivate(Player* player, bool firstLoad);
    void Deinit();

    static void Describe(engine::ClassBuilder<ConditionVisible>& c);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Callback<void(Player*, bool)>::Token beforeLoadToken_, afterLoadedToken_;
    Callback<void()>::Token unlockedToken_;
};
