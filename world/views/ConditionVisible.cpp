/*
 * Hides its object when a profile load begins and shows it again once the unlock conditions hold.
 * After the load, Init evaluates them and, if they are still closed, waits for OnUnlocked, whose
 * handler shows the object. Unlocking, hiding and destruction share Deinit to stop that wait.
 */
#include "world/views/ConditionVisible.h"

#include "engine/reflect/ClassRegistry.h"
#include "player/Player.h"

REGISTER_CLASS(ConditionVisible, engine::Behaviour)

void ConditionVisible::Describe(engine::ClassBuilder<ConditionVisible>& c) {
    c.Field("Conditions", &ConditionVisible::Conditions);
}

void ConditionVisible::Awake() {
    // Deinit leaves these two subscriptions alone, so an object hidden by one load is still
    // evaluated after it.
    beforeLoadToken_ = Player::OnBeforeLoad.Subscribe([this](Player* p, bool first) { Deactivate(p, first); });
    afterLoadedToken_ = Player::OnAfterLoaded.Subscribe([this](Player* p, bool first) { Init(p, first); });
}

void ConditionVisible::OnDestroy() {
    Player::OnBeforeLoad.Unsubscribe(beforeLoadToken_);
    Player::OnAfterLoaded.Unsubscribe(afterLoadedToken_);
    Deinit();
}

void ConditionVisible::Init(Player*, bool) {
    // The gate follows the own player, whichever profile was loaded.
    Conditions.Init(Player::Current());
    const bool unlocked = Conditions.IsUnlocked(false);
    Owner().SetActive(unlocked);
    if (!unlocked) {
        // Init may run again without a Deactivate before it; dropping the old token keeps one
        // handler.
        Conditions.OnUnlocked.Unsubscribe(unlockedToken_);
        unlockedToken_ = Conditions.OnUnlocked.Subscribe([this] { Activate(); });
    }
}

void ConditionVisible::Activate() {
    Deinit();
    Owner().SetActive(true);
}

void ConditionVisible::Deactivate(Player*, bool) {
    Deinit();
    Owner().SetActive(false);
}

void ConditionVisible::Deinit() {
    Conditions.OnUnlocked.Unsubscribe(unlockedToken_);
    unlockedToken_ = {};
    Conditions.Unsubscribe();
}
