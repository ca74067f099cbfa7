/*
 * Chooses between a rewarded video and a gem payment, and reports the result through two events.
 * The network, the video's readiness and the price decide the look, which is worked out afresh at
 * each refresh. A press either requests a video, whose answer comes back later through a callback,
 * or settles the price at once.
 */
#include "services/UIWatchAdButton.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Text.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/ExtensionsText.h"
#include "player/Item.h"
#include "player/Payment.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "screens/hud/SoaringText.h"
#include "services/AdsVelmora.h"
#include "world/views/ModeSwitcher.h"

REGISTER_CLASS(UIWatchAdButton, engine::Behaviour)

void UIWatchAdButton::Describe(engine::ClassBuilder<UIWatchAdButton>& c) {
    c.Field("actionID", &UIWatchAdButton::actionID)
        .Field("skipPrice", &UIWatchAdButton::skipPrice)
        .Field("modes", &UIWatchAdButton::modes)
        .Field("priceText", &UIWatchAdButton::priceText)
        .Field("onActivate", &UIWatchAdButton::onActivate)
        .Field("onFail", &UIWatchAdButton::onFail);
    // The button's click is bound to it in the content.
    c.Operation("Activate", &UIWatchAdButton::Activate);
}

void UIWatchAdButton::OnEnable() {
    // The token check keeps repeated enabling from subscribing twice.
    if (!readyToken_.IsSet()) readyToken_ = AdsVelmora::OnVideoReady.Subscribe([this] { Refresh(); });
    Refresh();
}

void UIWatchAdButton::OnDisable() {
    // The subscribed handler holds a bare pointer to this button, so it must not outlive the
    // enabled time.
    AdsVelmora::OnVideoReady.Unsubscribe(readyToken_);
    readyToken_ = {};
}

void UIWatchAdButton::Init(double price) {
    skipPrice = price;
    Refresh();
}

UIWatchAdButton::Look UIWatchAdButton::CurrentLook() const {
    // Tested first, so a missing network hides even a ready video and a valid price.
    if (!AdsVelmora::networkAvailable) return NoNetwork;
    if (AdsVelmora::RewardVideoReady(actionID)) return Video;
    // A price of 5 or 0 gives the gem look, where 0 reads as free; -1 gives the unavailable look.
    return skipPrice >= 0.0 ? GemSkip : NotAvailable;
}

void UIWatchAdButton::Refresh() {
    const Look look = CurrentLook();
    if (look == GemSkip) {
        if (engine::Text* text = priceText.Get())
            text->SetText(skipPrice > 0.0 ? DoubleShortenedHelper::ToStringShortened(skipPrice)
                                          : ExtensionsText::Localize(kFreeKey));
    }
    if (ModeSwitcher* switcher = modes.Get()) switcher->Mode(look);
}

void UIWatchAdButton::Activate() {
    if (AdsVelmora::RewardVideoReady(actionID)) {
        // The answer may come after the window that holds the button has gone.
        engine::Ref<UIWatchAdButton> self(this);
        AdsVelmora::ShowRewardVideo(
            [self](bool watched) {
                if (UIWatchAdButton* button = self.Get()) button->VideoAnswered(watched);
            },
            actionID.Value);
        // No refresh here: VideoAnswered does it once the outcome is known.
        return;
    }
    PayGems();
}

void UIWatchAdButton::VideoAnswered(bool watched) {
    if (watched) {
        onActivate.Invoke();
    } else {
        SoaringText::Show(ExtensionsText::Localize(kSkippedKey), kSkippedSeconds);
        onFail.Invoke();
    }
    Refresh();
}

void UIWatchAdButton::PayGems() {
    Player* player = Player::Current();
    PlayerItems* items = player ? player->Items.Get() : nullptr;
    // A negative price means there is no gem offer, so it must never reach RemoveItem.
    if (skipPrice < 0.0 || !items) {
        onFail.Invoke();
        return;
    }
    const Item price(Item::GemID(), skipPrice);
    // A zero price succeeds without touching the items.
    if (skipPrice == 0.0 || items->RemoveItem(&price, &Owner(), DisplayType::Normal)) {
        onActivate.Invoke();
        return;
    }
    // The failure is reported before the bank opens.
    onFail.Invoke();
    Payment::ShowBank(Item::GemID());
}
