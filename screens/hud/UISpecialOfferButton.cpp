/*
 * Shows a button with a countdown while an offer runs and opens the offer window. Three offer
 * events, subscribed in Awake and kept until destruction, show or hide the button, while the clock
 * tick is subscribed in OnEnable and dropped in OnDisable. ClockTick does all the drawing of the
 * time and reads the deadline from SpecialOffers, so the events' arguments go unused. It remembers
 * the minute in lastMinute to skip equal ones, and the refresh and language handlers reset that to
 * force a new text.
 */
#include "screens/hud/UISpecialOfferButton.h"

#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gui/GUIManager.h"
#include "gui/Language.h"
#include "player/SpecialOffers.h"
#include "screens/shop/UISuperOfferInterface.h"

REGISTER_CLASS(UISpecialOfferButton, LanguageReciever)

void UISpecialOfferButton::Describe(engine::ClassBuilder<UISpecialOfferButton>& c) {
    c.Field("Timer", &UISpecialOfferButton::Timer)
        .Field("LastSecondsLength", &UISpecialOfferButton::LastSecondsLength)
        .Field("LastSecondsEffect", &UISpecialOfferButton::LastSecondsEffect)
        .Field("LastSecondsEmit", &UISpecialOfferButton::LastSecondsEmit)
        .Field("ColorNormal", &UISpecialOfferButton::ColorNormal)
        .Field("ColorLastSeconds", &UISpecialOfferButton::ColorLastSeconds)
        .Field("btn", &UISpecialOfferButton::btn);
}

// Copies the authored fields alone. Tokens and lastMinute start fresh, so a copy makes its own
// subscriptions in Awake and cannot drop those of the original.
UISpecialOfferButton::UISpecialOfferButton(const UISpecialOfferButton& other)
    : LanguageReciever(other),
      Timer(other.Timer),
      LastSecondsLength(other.LastSecondsLength),
      LastSecondsEffect(other.LastSecondsEffect),
      LastSecondsEmit(other.LastSecondsEmit),
      ColorNormal(other.ColorNormal),
      ColorLastSeconds(other.ColorLastSeconds),
      btn(other.btn) {}

UISpecialOfferButton::~UISpecialOfferButton() {
    Unsubscribe();
}

// ---- the offers, for the button's whole life ----

void UISpecialOfferButton::Awake() {
    engine::Ref<UISpecialOfferButton> self(this);
    beginToken_ = SpecialOffers::OnOfferBegin.Subscribe([self](const OfferType& offer, int64_t time) {
        if (UISpecialOfferButton* button = self.Get()) button->OnOfferBegin(offer, time);
    });
    refreshToken_ = SpecialOffers::OnOfferRefresh.Subscribe([self](const OfferType& offer, int64_t time) {
        if (UISpecialOfferButton* button = self.Get()) button->OnOfferRefresh(offer, time);
    });
    endToken_ = SpecialOffers::OnOfferEnd.Subscribe([self](int64_t time) {
        if (UISpecialOfferButton* button = self.Get()) button->OnOfferEnds(time);
    });
    // The events tell only of later changes, so the present state is applied by hand. An offer
    // already running goes through OnOfferBegin and therefore opens its window as well.
    if (SpecialOffers::Offer)
        OnOfferBegin(*SpecialOffers::Offer, SpecialOffers::Timeout);
    else
        OnOfferEnds(SpecialOffers::Timeout);
}

void UISpecialOfferButton::OnDestroy() {
    Unsubscribe();
}

void UISpecialOfferButton::Unsubscribe() {
    SpecialOffers::OnOfferBegin.Unsubscribe(beginToken_);
    SpecialOffers::OnOfferRefresh.Unsubscribe(refreshToken_);
    SpecialOffers::OnOfferEnd.Unsubscribe(endToken_);
    beginToken_ = refreshToken_ = {};
    endToken_ = {};
    Clocks::OnTick.Unsubscribe(tickToken_);
    tickToken_ = {};
}

void UISpecialOfferButton::ShowButton(bool shown) {
    if (engine::Button* button = btn.Get()) button->Owner().SetActive(shown);
}

void UISpecialOfferButton::OnOfferBegin(const OfferType& offer, int64_t time) {
    OnOfferRefresh(offer, time);
    GUIManager::OpenWindow<UISuperOfferInterface>();
}

void UISpecialOfferButton::OnOfferRefresh(const OfferType& /*offer*/, int64_t /*time*/) {
    ShowButton(true);
    // The deadline may have moved within the same minute count, so the remembered minute is
    // dropped before drawing.
    lastMinute = -1;
    ClockTick();
}

void UISpecialOfferButton::OnOfferEnds(int64_t /*time*/) {
    ShowButton(false);
}

// ---- the countdown, while shown ----

void UISpecialOfferButton::OnEnable() {
    engine::Ref<UISpecialOfferButton> self(this);
    // Added at each enable and removed in OnDisable; without that pairing a press would open the
    // window once for every time the button had been shown.
    if (engine::Button* button = btn.Get())
        button->OnClick().AddListener([self] {
            if (UISpecialOfferButton* owner = self.Get()) owner->UISuperOfferOpen();
        });
    LanguageReciever::OnEnable();
    tickToken_ = Clocks::OnTick.Subscribe([self] {
        if (UISpecialOfferButton* button = self.Get()) button->ClockTick();
    });
    // Catches up with a language changed while this was disabled, and draws the countdown without
    // waiting for the first tick.
    ChangedLanguage(Language::CurrentLanguage());
}

void UISpecialOfferButton::OnDisable() {
    if (engine::Button* button = btn.Get()) button->OnClick().RemoveAllListeners();
    LanguageReciever::OnDisable();
    Clocks::OnTick.Unsubscribe(tickToken_);
    tickToken_ = {};
}

void UISpecialOfferButton::ChangedLanguage(LanguageCode /*code*/) {
    lastMinute = -1;
    ClockTick();
}

void UISpecialOfferButton::ClockTick() {
    if (!SpecialOffers::IsActive()) return;
    const int32_t left = static_cast<int32_t>(SpecialOffers::Timeout - Clocks::time);
    engine::Text* timer = Timer.Get();
    // With the default of 600, 599 seconds left come in here and 600 still show as minutes.
    // Resetting lastMinute makes the minute text return if the deadline is later pushed back.
    if (left < LastSecondsLength) {
        lastMinute = -1;
        if (engine::ParticleSystem* effect = LastSecondsEffect.Get()) effect->Emit(LastSecondsEmit);
        if (timer) {
            timer->SetColor(ColorLastSeconds);
            timer->SetText(Clocks::SecToTime(static_cast<float>(left)));
        }
        return;
    }
    if (timer) timer->SetColor(ColorNormal);
    // Dividing by 60.0 keeps the fraction for the rounding up: 601 seconds give 10.02 and so 11
    // minutes, written as 660 seconds, and the text stays the same down from 660.
    const int32_t minutes = static_cast<int32_t>(std::ceil(left / 60.0));
    if (minutes == lastMinute) return;
    lastMinute = minutes;
    if (timer) timer->SetText(Clocks::SecToTime(static_cast<float>(minutes) * 60.0f));
}

void UISpecialOfferButton::UISuperOfferOpen() {
    WindowBase::Open<UISuperOfferInterface>();
}
