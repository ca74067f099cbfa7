/*
 * Keeps a glow in step with the player's stock of one item and opens the roulette window on a
 * click. Two events lead to CheckActive: the player having loaded, subscribed in Awake, and a
 * change of the item chipsId, subscribed in Start if the player's items can be found. CheckActive
 * reads the count afresh, so nothing but the item's id is used from the events' arguments.
 */
#include "screens/hud/UIRouletteButton.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "gui/GUIManager.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "screens/roulette/UIRoulette.h"
#include "world/views/FarmsConditionVisible.h"

REGISTER_CLASS(UIRouletteButton, engine::Behaviour)

void UIRouletteButton::Describe(engine::ClassBuilder<UIRouletteButton>& c) {
    c.Field("farmsConditionVisible", &UIRouletteButton::farmsConditionVisible)
        .Field("chipsId", &UIRouletteButton::chipsId)
        .Field("shine", &UIRouletteButton::shine);
    // The button's click is bound to it in the content.
    c.Operation("OnClick", &UIRouletteButton::OnClick);
}

UIRouletteButton::~UIRouletteButton() {
    Unsubscribe();
}

void UIRouletteButton::Awake() {
    engine::Ref<UIRouletteButton> self(this);
    loadedToken_ = Player::OnAfterLoaded.Subscribe([self](Player* player, bool firstLoad) {
        if (UIRouletteButton* button = self.Get()) button->Player_OnAfterLoaded(player, firstLoad);
    });
}

// The HUD wakes before the player in the main scene; by the first start every object has woken.
void UIRouletteButton::Start() {
    engine::Ref<UIRouletteButton> self(this);
    Player* own = Player::Current();
    if (PlayerItems* items = own ? own->Items.Get() : nullptr) {
        // Kept so that Unsubscribe reaches the very object that issued the token, without asking
        // for the current player again.
        items_ = items;
        itemsToken_ = items->ItemUpdatedEventEnd.Subscribe(
            [self](int32_t id, double count, engine::Object* source, DisplayType display, bool first) {
                if (UIRouletteButton* button = self.Get()) button->OnItemUpdate(id, count, source, display, first);
            });
    }
}

void UIRouletteButton::OnDestroy() {
    Unsubscribe();
}

void UIRouletteButton::Unsubscribe() {
    if (PlayerItems* items = items_.Get()) items->ItemUpdatedEventEnd.Unsubscribe(itemsToken_);
    // Both OnDestroy and the destructor come through here; with the reference and tokens reset,
    // the second pass finds no items to leave.
    items_ = nullptr;
    itemsToken_ = {};
    Player::OnAfterLoaded.Unsubscribe(loadedToken_);
    loadedToken_ = {};
}

void UIRouletteButton::OnItemUpdate(int32_t id, double /*count*/, engine::Object* /*source*/, DisplayType /*display*/,
                                    bool /*first*/) {
    if (id == chipsId) CheckActive();
}

void UIRouletteButton::Player_OnAfterLoaded(Player* /*player*/, bool /*firstLoad*/) {
    CheckActive();
}

void UIRouletteButton::CheckActive() {
    const FarmsConditionVisible* condition = farmsConditionVisible.Get();
    // A missing condition counts as unmet.
    if (!condition || !condition->Enable) return;
    Player* own = Player::Current();
    PlayerItems* items = own ? own->Items.Get() : nullptr;
    // A missing player, missing items or a count of 0 turns the glow off; a count of 1 lights it.
    if (engine::Object* glow = shine.Get()) glow->SetActive(items && items->ItemCount(chipsId) > 0.0);
}

void UIRouletteButton::OnClick() {
    GUIManager::OpenWindow<UIRoulette>();
}
