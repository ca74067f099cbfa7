/*
 * Switches the town on screen between the own player and a friend's. LoadFriend and ReturnHome
 * both save the current player, queue the shown one in playersToUnload, subscribe to
 * Player::OnBeforeLoad and start a load; that event runs Unload, so the old player is dropped only
 * as the new load begins. WaitForLoad then clears isLoading and, after a failed visit, goes home
 * again.
 */
#include "player/Players.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/display/Screen.h"
#include "engine/log/Log.h"
#include "engine/routine/Wait.h"
#include "foundation/Extensions.h"
#include "gui/UIDialog.h"
#include "player/Player.h"
#include "player/ProfileLoader.h"

REGISTER_CLASS(Players, engine::Behaviour)

Player* Players::ActiveOrLoading() {
    Players* players = Instance();
    return players ? players->player.Get() : nullptr;
}

void Players::Awake() {
    engine::Screen::SetSleepTimeout(engine::Screen::Sleep::NeverSleep);
    instance_ = engine::Ref<Players>(this);
    player = engine::Ref<Player>(Player::Current());
}

void Players::Start() {
    // The own player may wake after this object.
    if (!player && !isLoading) player = engine::Ref<Player>(Player::Current());
}

void Players::OnDestroy() {
    if (beforeLoad_) Player::OnBeforeLoad.Unsubscribe(*beforeLoad_);
    beforeLoad_.reset();
    if (instance_.Get() == this) instance_ = {};
}

void Players::LoadFriend(const SocialManager::SocialData& friendProfile) {
    LoadFriend(friendProfile.FaceBookID, friendProfile.name);
}

void Players::LoadFriend(const std::string& id, const std::string& name) {
    if (isLoading) return;
    if (ProfileLoader::PreviewActive()) {
        engine::Log::Info("No visit while a cloud profile is previewed.", this);
        return;
    }
    Player* current = Player::Current();
    if (current) current->Save();
    playersToUnload.push_back(player);
    SubscribeBeforeLoad();
    Player* visited = Player::Create();
    player = engine::Ref<Player>(visited);
    visited->Owner().SetName(name.empty() ? id : name);
    // Set before the routine starts, because WaitForLoad clears it once the load is over.
    isLoading = true;
    StartRoutine(WaitForLoad(visited->Load(id, false), engine::Ref<Player>(visited)));
}

void Players::ReturnHome(bool check) {
    Player* current = Player::Current();
    if (check && (isLoading || (player && player.Get() == current))) return;
    if (!current) return;
    current->Save();
    if (player) playersToUnload.push_back(player);
    SubscribeBeforeLoad();
    player = engine::Ref<Player>(current);
    // Unload disabled the own player when the visit began, so it is enabled again before it loads.
    current->SetEnabled(true);
    isLoading = true;
    StartRoutine(WaitForLoad(current->Load(std::nullopt, false), engine::Ref<Player>(current)));
}

void Players::SubscribeBeforeLoad() {
    // A token left from a load that never raised the event is dropped first, so this object has at
    // most one handler registered.
    if (beforeLoad_) Player::OnBeforeLoad.Unsubscribe(*beforeLoad_);
    beforeLoad_ =
        Player::OnBeforeLoad.Subscribe([this](Player* loading, bool firstLoad) { OnBeforeLoad(loading, firstLoad); });
}

// One shot: the handler removes itself, so later loads unload nothing until the next switch
// subscribes again.
void Players::OnBeforeLoad(Player*, bool) {
    if (beforeLoad_) Player::OnBeforeLoad.Unsubscribe(*beforeLoad_);
    beforeLoad_.reset();
    Unload();
}

void Players::Unload() {
    // Taken over before the loop, so a player queued while it runs waits for the next load.
    auto unloading = std::move(playersToUnload);
    playersToUnload.clear();
    for (const auto& ref : unloading) {
        Player* p = ref.Get();
        if (!p) continue;
        p->SetEnabled(false);
        if (!p->IsCurrent()) engine::Destroy(&p->Owner());
    }
}

engine::Routine Players::WaitForLoad(engine::RoutineHandle load, engine::Ref<Player> loading) {
    co_await engine::Wait::For(load);
    isLoading = false;
    Player* loaded = loading.Get();
    if (loaded && loaded->Loaded()) co_return;
    // A failed own load (on the way home) stays as it is: its report dialog has shown, saving stays blocked by
    // the load's rules, and another load would only fail again.
    if (loaded && loaded->IsCurrent()) co_return;
    const std::string friendId = loaded ? loaded->UserId() : std::string();
    UIDialog::ShowQueued(
        Extensions::Localize("Error"), Extensions::Localize("friend_missing"),
        {std::make_shared<UIDialogButton::ButtonBlue>(Extensions::Localize("friend_remind"), [friendId] {
            SocialManager::FacebookPostFriendReminder(friendId);
        })});
    Player* current = Player::Current();
    // If the failed load never raised OnBeforeLoad, the own player is still queued; left there, it
    // would be disabled just as its own load begins.
    std::erase_if(playersToUnload, [&](const engine::Ref<Player>& p) { return !p || p.Get() == current; });
    if (loaded) playersToUnload.push_back(loading);
    // An empty player lets ReturnHome(true) past its check and keeps the friend's player from
    // being queued twice.
    player = {};
    ReturnHome(true);
}
