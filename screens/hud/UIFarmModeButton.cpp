/*
 * Keeps the HUD's mode button in step with the farm view's mode and turns taps into mode changes.
 * The mode itself lives in EntityFarmView; this class stores no copy, and Refresh derives the
 * whole look from it each time. Taps reach SwitchMode, NextUpgradeMode or Cancel, while the
 * market's video button ends in GetStars or, on failure, in SwitchMode. Button and visibility
 * subscriptions last from Awake to destruction, but the mode subscription only lasts while the
 * component is enabled.
 */
#include "screens/hud/UIFarmModeButton.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "entities/buildings/EntityMarket.h"
#include "foundation/DoubleShortenedHelper.h"
#include "gui/GUIManager.h"
#include "gui/controls/EnhancedButton.h"
#include "gui/controls/SpriteToggle.h"
#include "player/Player.h"
#include "services/UIWatchAdButton.h"
#include "services/UIWatchAdStarsButton.h"
#include "visuals/SoundManager.h"
#include "world/views/ModeSwitcher.h"

REGISTER_CLASS(UIFarmModeButton, engine::Behaviour)

namespace {

using Mode = EntityFarmView::Mode;

bool IsUpgrade(Mode mode) {
    return mode == Mode::Upgrade || mode == Mode::Upgrade10 || mode == Mode::UpgradeMax;
}
bool IsMarket(Mode mode) {
    return mode == Mode::Market || mode == Mode::MarketNormal;
}
// A part left unset in the content is skipped, so Refresh can run with some of them absent.
void Show(engine::Behaviour* part, bool shown) {
    if (part) part->Owner().SetActive(shown);
}

}  // namespace

void UIFarmModeButton::Describe(engine::ClassBuilder<UIFarmModeButton>& c) {
    c.Field("ButtonEffect", &UIFarmModeButton::ButtonEffect)
        .Field("ButtonCancel", &UIFarmModeButton::ButtonCancel)
        .Field("Toggle", &UIFarmModeButton::Toggle)
        .Field("SubmodeButton", &UIFarmModeButton::SubmodeButton)
        .Field("SubmodeUnlockConditions", &UIFarmModeButton::SubmodeUnlockConditions)
        .Field("MarketButton", &UIFarmModeButton::MarketButton)
        .Field("StarsCount", &UIFarmModeButton::StarsCount)
        .Field("Normal", &UIFarmModeButton::normalAsset_)
        .Field("Market", &UIFarmModeButton::marketAsset_)
        .Field("Icon", &UIFarmModeButton::Icon);
    // The main switch's click and the chooser's click are bound to these in the content.
    c.Operation("SwitchMode", &UIFarmModeButton::SwitchMode)
        .Operation("NextUpgradeMode", &UIFarmModeButton::NextUpgradeMode);
}

UIFarmModeButton::UIFarmModeButton(const UIFarmModeButton& other)
    : engine::Behaviour(other),
      ButtonEffect(other.ButtonEffect),
      ButtonCancel(other.ButtonCancel),
      Toggle(other.Toggle),
      SubmodeButton(other.SubmodeButton),
      SubmodeUnlockConditions(other.SubmodeUnlockConditions),
      MarketButton(other.MarketButton),
      StarsCount(other.StarsCount),
      Normal(other.Normal),
      Market(other.Market),
      Icon(other.Icon),
      normalAsset_(other.normalAsset_),
      marketAsset_(other.marketAsset_) {}

UIFarmModeButton::~UIFarmModeButton() {
    Unsubscribe();
}

// The content fills the asset fields under the names Normal and Market; the sprites that ShowIcon
// uses are made from them here. A missing asset leaves its sprite as it was.
void UIFarmModeButton::OnAfterDeserialize() {
    if (normalAsset_) Normal = engine::RenderAssets::SpriteFrom(*normalAsset_);
    if (marketAsset_) Market = engine::RenderAssets::SpriteFrom(*marketAsset_);
}

// ---- subscriptions ----

void UIFarmModeButton::Awake() {
    engine::Ref<UIFarmModeButton> self(this);
    if (EnhancedButton* button = ButtonEffect.Get()) {
        // The button is kept beside its token because ButtonEffect is public and may be pointed
        // elsewhere later; Unsubscribe must reach the button that issued the token.
        tapSource_ = button;
        tapToken_ = button->OnTap.Subscribe([self](bool pressed) {
            if (UIFarmModeButton* owner = self.Get()) owner->PlayCustomSound(pressed);
        });
    }
    if (EnhancedButton* button = ButtonCancel.Get()) {
        cancelSource_ = button;
        cancelToken_ = button->OnTap.Subscribe([self](bool pressed) {
            if (UIFarmModeButton* owner = self.Get()) owner->Cancel(pressed);
        });
    }
    if (UIWatchAdButton* market = MarketButton.Get()) {
        marketSource_ = market;
        activateHandle_ = market->onActivate.AddListener([self] {
            if (UIFarmModeButton* owner = self.Get()) owner->GetStars();
        });
        // A failed video leaves the market without starting the harvest, unlike onActivate, which
        // goes through GetStars.
        failHandle_ = market->onFail.AddListener([self] {
            if (UIFarmModeButton* owner = self.Get()) owner->SwitchMode();
        });
    }
    // The flag is ignored: whether the interface was shown or hidden, Refresh redraws from the
    // current mode.
    visibilityToken_ = GUIManager::OnUIVisibilityChanged.Subscribe([self](bool) {
        if (UIFarmModeButton* owner = self.Get()) owner->Refresh();
    });
}

// The HUD wakes before the player in the main scene; by the first start every object has woken.
void UIFarmModeButton::Start() {
    SubmodeUnlockConditions.Init(Player::Current());
    Refresh();
}

void UIFarmModeButton::OnEnable() {
    engine::Ref<UIFarmModeButton> self(this);
    modeToken_ = EntityFarmView::OnModeChanged.Subscribe([self](Mode) {
        if (UIFarmModeButton* owner = self.Get()) owner->Refresh();
    });
    // Mode changes made while the component was disabled did not reach it, so the look is brought
    // up to date here.
    Refresh();
}

void UIFarmModeButton::OnDisable() {
    EntityFarmView::OnModeChanged.Unsubscribe(modeToken_);
    modeToken_ = {};
}

void UIFarmModeButton::OnDestroy() {
    Unsubscribe();
}

void UIFarmModeButton::Unsubscribe() {
    // Runs from OnDestroy and again from the destructor. Clearing the sources and tokens leaves
    // the second pass nothing to remove; the two market handles are not reset, but they are unused
    // once marketSource_ is null.
    if (EnhancedButton* button = tapSource_.Get()) button->OnTap.Unsubscribe(tapToken_);
    if (EnhancedButton* button = cancelSource_.Get()) button->OnTap.Unsubscribe(cancelToken_);
    if (UIWatchAdButton* market = marketSource_.Get()) {
        market->onActivate.RemoveListener(activateHandle_);
        market->onFail.RemoveListener(failHandle_);
    }
    tapSource_ = nullptr;
    cancelSource_ = nullptr;
    marketSource_ = nullptr;
    GUIManager::OnUIVisibilityChanged.Unsubscribe(visibilityToken_);
    visibilityToken_ = {};
    EntityFarmView::OnModeChanged.Unsubscribe(modeToken_);
    modeToken_ = {};
    SubmodeUnlockConditions.Unsubscribe();
}

// ---- the look ----

void UIFarmModeButton::ShowIcon(const std::shared_ptr<engine::Sprite>& sprite) {
    engine::UIImage* image = Icon.Get();
    if (!image) return;
    image->SetSprite(sprite);
    // Follows SetSprite because the size is taken from the sprite now in place, and the two icons
    // may differ in size.
    image->SetNativeSize();
}

void UIFarmModeButton::Refresh() {
    const Mode mode = EntityFarmView::CurrentMode();
    const bool upgrade = IsUpgrade(mode);
    const bool market = IsMarket(mode);
    ShowIcon(market ? Market : Normal);
    if (SpriteToggle* toggle = Toggle.Get()) toggle->SetActive(upgrade);
    ModeSwitcher* chooser = SubmodeButton.Get();
    // The chooser needs both an upgrade mode and its unlock conditions; outside the upgrade modes
    // the conditions are not even asked.
    const bool chooserShown = upgrade && SubmodeUnlockConditions.IsUnlocked(false);
    Show(chooser, chooserShown);
    // The look is computed from the enum's number, so a mode numbered 2 asks for look 1.
    // Renumbering Mode would shift the looks.
    if (chooser && chooserShown) chooser->Mode(static_cast<int32_t>(mode) - 1);
    Show(ButtonEffect.Get(), !market);
    Show(MarketButton.Get(), market);
    Show(ButtonCancel.Get(), market);
    // Outside the market the count is hidden along with nothing else to update, so its text is
    // left alone. In the market, a missing EntityMarket shows zero.
    if (!market) return;
    const EntityMarket* entity = EntityMarket::Instance();
    if (engine::Text* stars = StarsCount.Get())
        stars->SetText(DoubleShortenedHelper::ToStringShortened(entity ? entity->currencyGainedStored : 0.0));
}

// ---- the switch ----

void UIFarmModeButton::SwitchMode() {
    // The mode is read once, so the change made by the first branch cannot also trigger the
    // second. A mode that is neither normal, upgrade nor market is left as it is.
    const Mode mode = EntityFarmView::CurrentMode();
    if (mode == Mode::Normal)
        EntityFarmView::CurrentMode(EntityFarmView::LastUpgradeMode());
    else if (IsUpgrade(mode) || IsMarket(mode))
        EntityFarmView::CurrentMode(Mode::Normal);
}

// Goes Upgrade, Upgrade10, UpgradeMax and back to Upgrade. In any other mode the call does
// nothing, so it cannot pull the view out of normal play or the market.
void UIFarmModeButton::NextUpgradeMode() {
    switch (EntityFarmView::CurrentMode()) {
        case Mode::Upgrade:
            EntityFarmView::CurrentMode(Mode::Upgrade10);
            break;
        case Mode::Upgrade10:
            EntityFarmView::CurrentMode(Mode::UpgradeMax);
            break;
        case Mode::UpgradeMax:
            EntityFarmView::CurrentMode(Mode::Upgrade);
            break;
        default:
            break;
    }
}

void UIFarmModeButton::PlayCustomSound(bool pressed) {
    if (!pressed) return;
    // The sound is picked from the mode before the switch: Normal is about to be left, so it gets
    // the switch-on sound, and every other mode gets the switch-off one.
    SoundManager::Play(EntityFarmView::CurrentMode() != Mode::Normal ? kSoundOff : kSoundOn);
}

void UIFarmModeButton::Cancel(bool pressed) {
    // The tap event comes at the press and again at the release; switching at both would leave the market
    // for the upgrade mode.
    if (!pressed) return;
    // Must come before SwitchMode, which would make the mode Normal and so select the other sound.
    PlayCustomSound(pressed);
    SwitchMode();
    if (EntityMarket* market = EntityMarket::Instance()) market->Cancel();
}

void UIFarmModeButton::GetStars() {
    // UIMainInterface reads this flag whenever the application pauses or resumes; left set, it
    // would bring the market view back after the harvest had begun.
    UIWatchAdStarsButton::VideoStarted = false;
    if (EntityMarket* market = EntityMarket::Instance()) market->StartHarvest();
    // Counts on a market mode being current, from which SwitchMode leads to Normal. From Normal it
    // would lead to the last upgrade mode instead.
    SwitchMode();
}
