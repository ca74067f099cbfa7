/*
 * Runs the market's window from a tap or an interface button to the choice of farms. The open that
 * takes an entity first hands over a pending reward and opens the window only when there is none,
 * then fills the ready look; the open of interface buttons fills the bonus look instead. Sending
 * closes the window before it switches the farm views to market mode. The unlock conditions are
 * tied to the player on waking, or at the latest on the first start, and released on destruction.
 */
#include "screens/shop/UIMarket.h"

#include <cmath>
#include <string>

#include "engine/reflect/ClassRegistry.h"
#include "entities/buildings/EntityMarket.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/InvariantNumber.h"
#include "player/Player.h"
#include "services/UIWatchAdButton.h"
#include "world/views/EntityFarmView.h"
#include "world/views/ModeSwitcher.h"

REGISTER_CLASS(UIMarket, WindowBase)

namespace {

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void UIMarket::Describe(engine::ClassBuilder<UIMarket>& c) {
    c.Field("marketUnlockConditions", &UIMarket::marketUnlockConditions)
        .Field("modeSwitcher", &UIMarket::modeSwitcher)
        .Field("sendButton", &UIMarket::sendButton)
        .Field("watchButton", &UIMarket::watchButton)
        .Field("rewardText", &UIMarket::rewardText)
        .Field("timeText", &UIMarket::timeText)
        .Field("singleBonus", &UIMarket::singleBonus)
        .Field("totalBonus", &UIMarket::totalBonus);
    // The send button's click and the watch button's end are bound to these in the content.
    c.Operation("TrySend", &UIMarket::TrySend).Operation("Send", &UIMarket::Send).Operation("Activate", &UIMarket::Activate);
}

void UIMarket::Awake() {
    WindowBase::Awake();
    marketUnlockConditions.Init(Player::Current());
}

// The windows wake at registration, which may come before the player's object has woken; by the first start it has.
void UIMarket::Start() {
    WindowBase::Start();
    // An empty Owner means the Init in Awake found no player yet; conditions that already have one
    // are left alone, so they are not set up twice.
    if (!marketUnlockConditions.Owner) marketUnlockConditions.Init(Player::Current());
}

void UIMarket::OnDestroy() {
    marketUnlockConditions.Unsubscribe();
    WindowBase::OnDestroy();
}

bool UIMarket::Open(EntityBase* /*entity*/) {
    EntityMarket* market = EntityMarket::Instance();
    if (!market) {
        marketUnlockConditions.IsUnlocked(true);
        return false;
    }
    if (market->HaveReward()) {
        market->GetReward();
        return false;
    }
    // The call without arguments picks the base class's open, not this method again. A refused
    // open returns before any text is written.
    if (!Open()) return false;
    ShowStart(*market);
    return true;
}

void UIMarket::ShowStart(EntityMarket& market) {
    if (ModeSwitcher* looks = modeSwitcher.Get()) looks->Mode(Ready);
    if (engine::Button* send = sendButton.Get()) send->Owner().SetActive(true);
    if (UIWatchAdButton* watch = watchButton.Get()) watch->Owner().SetActive(false);
    SetText(rewardText.Get(), "+" + DoubleShortenedHelper::ToStringShortened(market.GetCurrencyGained()));
    SetText(timeText.Get(), std::string());
}

void UIMarket::_OpenEngineGUI() {
    WindowBase::_OpenEngineGUI();
    ShowDescription();
}

void UIMarket::ShowDescription() {
    if (ModeSwitcher* looks = modeSwitcher.Get()) looks->Mode(Description);
    // Rounded first because the cast below cuts off the fraction: a product just under 7 would
    // otherwise show as 6%.
    const float perSeed = std::nearbyint(EntityFarmSettings::GlobalSeedBonus * 100.0f);
    SetText(singleBonus.Get(), InvariantNumber::Format(static_cast<int64_t>(perSeed)) + "%");
    // The multiplier contains the base of 1, which is no bonus: 1.5 is shown as 50 percent.
    const double total = (EntityFarmSettings::GlobalSeedMultiplier() - 1.0) * 100.0;
    SetText(totalBonus.Get(), "+" + DoubleShortenedHelper::ToStringShortened(total) + "%");
}

void UIMarket::TrySend() {
    Send();
}

void UIMarket::Send() {
    Close();
    EntityFarmView::CurrentMode(EntityFarmView::Mode::Market);
}

// Send closes as well; a second close of a closing window would cut its hide clip short.
void UIMarket::Activate(bool isOk) {
    if (isOk)
        Send();
    else
        Close();
}
