/*
 * Listens to interface, player, item and farm-view events and turns them into animator flags and
 * badge states. Each event has its own narrow path: visibility, orientation and mode each set one
 * flag, and item changes reach only the badge they concern. Pausing is the exception, as it writes
 * the farm view's mode instead of showing it. The subscriptions run from Awake to OnDestroy, so
 * they stay in place while the component is disabled.
 */
#include "screens/hud/UIMainInterface.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/farms/EntityFarmSettings.h"
#include "entities/farms/UpgradeCached.h"
#include "gui/GUIManager.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "screens/hud/ItemDropInterface.h"
#include "services/UIWatchAdStarsButton.h"

REGISTER_CLASS(UIMainInterface, engine::Behaviour)

void UIMainInterface::Describe(engine::ClassBuilder<UIMainInterface>& c) {
    c.Field("hideAnimation", &UIMainInterface::hideAnimation)
        .Field("coinID", &UIMainInterface::coinID)
        .Field("boosterIndicator", &UIMainInterface::boosterIndicator)
        .Field("lootBoxes", &UIMainInterface::lootBoxes)
        .Field("lootboxIndicator", &UIMainInterface::lootboxIndicator);
}

void UIMainInterface::Awake() {
    engine::Ref<UIMainInterface> self(this);
    visibilityToken_ = GUIManager::OnUIVisibilityChanged.Subscribe([self](bool visible) {
        if (UIMainInterface* hud = self.Get()) hud->UpdateMainUI(visible);
    });
    dimensionToken_ = GUIManager::OnDimentionChangeGlobal.Subscribe([self] {
        if (UIMainInterface* hud = self.Get()) hud->UpdateMainUI();
    });
    itemsToken_ = PlayerItems::ItemsUpdatedEventGlobal.Subscribe([self](Player* player, int32_t id, double count) {
        if (UIMainInterface* hud = self.Get()) hud->ResetIndicators(player, id, count);
    });
    loadedToken_ = Player::OnLoaded.Subscribe([self](Player* player, bool) {
        // An id of -1 stands for no particular item and makes ResetIndicators redo both badges
        // after a load.
        if (UIMainInterface* hud = self.Get()) hud->ResetIndicators(player, -1, 0.0);
    });
    pausedToken_ = Player::OnApplicationPaused.Subscribe([self](bool paused) {
        if (UIMainInterface* hud = self.Get()) hud->Player_OnApplicationPaused(paused);
    });
    modeToken_ = EntityFarmView::OnModeChanged.Subscribe([self](EntityFarmView::Mode mode) {
        if (UIMainInterface* hud = self.Get()) hud->EntityFarmView_OnModeChanged(mode);
    });
    dropClearToken_ = ItemDropInterface::dropClear.Subscribe([self] {
        if (UIMainInterface* hud = self.Get()) hud->CheckDropInterface();
    });
}

void UIMainInterface::OnDestroy() {
    GUIManager::OnUIVisibilityChanged.Unsubscribe(visibilityToken_);
    GUIManager::OnDimentionChangeGlobal.Unsubscribe(dimensionToken_);
    PlayerItems::ItemsUpdatedEventGlobal.Unsubscribe(itemsToken_);
    Player::OnLoaded.Unsubscribe(loadedToken_);
    Player::OnApplicationPaused.Unsubscribe(pausedToken_);
    EntityFarmView::OnModeChanged.Unsubscribe(modeToken_);
    ItemDropInterface::dropClear.Unsubscribe(dropClearToken_);
}

void UIMainInterface::OnEnable() {
    // Picks the overload without an argument, so enabling refreshes the orientation and leaves
    // visibility alone.
    UpdateMainUI();
}

// Waiting rewards block hiding as well as showing, and a blocked request is not remembered.
void UIMainInterface::UpdateMainUI(bool visible) {
    // A reward still waiting keeps the HUD as it is; the queue running dry shows it again.
    if (ItemDropInterface::HaveItems()) return;
    if (engine::Animator* animator = hideAnimation.Get()) animator->SetBool(Hash::IsVisible.Hash(), visible);
}

// Not held back by waiting rewards, so a rotation takes effect even while popups are queued.
void UIMainInterface::UpdateMainUI() {
    if (engine::Animator* animator = hideAnimation.Get())
        animator->SetBool(Hash::IsVertical.Hash(), !GUIManager::isLandscape());
}

void UIMainInterface::CheckDropInterface() {
    // Passes through the same check as other requests, so if rewards are waiting again by now the
    // HUD stays as it is.
    UpdateMainUI(true);
}

void UIMainInterface::EntityFarmView_OnModeChanged(EntityFarmView::Mode mode) {
    if (engine::Animator* animator = hideAnimation.Get())
        animator->SetBool(Hash::IsDeliveryMode.Hash(), mode == EntityFarmView::Mode::Market);
}

void UIMainInterface::Player_OnApplicationPaused(bool) {
    // The argument is ignored, so both pausing and resuming set the mode. A video under way keeps
    // the market view for the player's return; otherwise the view goes back to normal play.
    EntityFarmView::CurrentMode(UIWatchAdStarsButton::VideoStarted ? EntityFarmView::Mode::Market
                                                                   : EntityFarmView::Mode::Normal);
}

void UIMainInterface::ResetIndicators(Player* player, int32_t id, double) {
    if (!player || !player->Items) return;
    // With coinID 1 and lootBoxes holding 7 and 8, a change of item 7 redoes only the lootbox
    // badge, a change of item 1 only the booster badge, and a change of item 5 neither.
    if (id < 0 || id == coinID) ResetBoosterIndicator(*player);
    if (id < 0 || std::find(lootBoxes.begin(), lootBoxes.end(), id) != lootBoxes.end()) ResetLootboxIndicator(*player);
}

void UIMainInterface::ResetBoosterIndicator(Player& player) {
    EntityFarmSettings* rules = EntityFarmSettings::Instance();
    engine::Object* badge = boosterIndicator.Get();
    if (!rules || !badge) return;
    // The first offer priced in coins decides the badge and ends the search, so later ones do not
    // count even if they are cheaper. Empty offers are passed over, and when none is priced in
    // coins the badge keeps its state.
    for (const EntityFarmSettings::Offer& offer : rules->ListAvailableUpgrades(1)) {
        if (!offer || offer->Price.id() != coinID) continue;
        badge->SetActive(player.Items->CanRemoveItem(&offer->Price));
        return;
    }
}

void UIMainInterface::ResetLootboxIndicator(Player& player) {
    engine::Object* badge = lootboxIndicator.Get();
    if (!badge) return;
    // One owned box is enough: with counts 0 and 2 the badge goes off at the first and on at the
    // second, where the loop ends. An empty list leaves the badge untouched.
    for (int32_t box : lootBoxes) {
        if (player.Items->ItemCount(box) > 0) {
            badge->SetActive(true);
            return;
        }
        badge->SetActive(false);
    }
}
