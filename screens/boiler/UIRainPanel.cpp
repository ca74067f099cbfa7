/*
 * Shows and hides a panel that follows one named bonus, with the bonus's multiplier and a
 * countdown to its end. Player loading and the farm settings' bonus events lead to ShowFor or
 * straight to SetActive, which announces the state and holds the tick and language subscriptions
 * only while the panel is shown. Each tick runs RefreshTimer, which hides the panel itself once
 * the end time has passed. The four subscriptions made in Awake last until the panel is destroyed,
 * so a hidden panel can still be shown again.
 */
#include "screens/boiler/UIRainPanel.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Text.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/Extensions.h"
#include "gui/GUIManager.h"
#include "gui/text/LanguageReciever.h"
#include "player/Player.h"
#include "screens/boiler/UIBoiler.h"

REGISTER_CLASS(UIRainPanel, engine::Behaviour)

void UIRainPanel::Describe(engine::ClassBuilder<UIRainPanel>& c) {
    c.Field("RainBonusName", &UIRainPanel::RainBonusName)
        .Field("TimerText", &UIRainPanel::TimerText)
        .Field("MultiplierText", &UIRainPanel::MultiplierText)
        .Field("secondTimerLength", &UIRainPanel::secondTimerLength);
    c.Operation("ShowRainWindow", &UIRainPanel::ShowRainWindow);
}

// The tokens, timerEndTime and lastMinute keep their defaults here, so destroying the copy cannot
// unsubscribe the handlers of the source panel.
UIRainPanel::UIRainPanel(const UIRainPanel& other)
    : engine::Behaviour(other),
      RainBonusName(other.RainBonusName),
      TimerText(other.TimerText),
      MultiplierText(other.MultiplierText),
      secondTimerLength(other.secondTimerLength) {}

UIRainPanel::~UIRainPanel() {
    DropAll();
}

void UIRainPanel::Awake() {
    // The handlers hold a Ref and look the panel up on each call, so they do nothing once it is
    // gone.
    engine::Ref<UIRainPanel> self(this);
    beforeLoadToken_ = Player::OnBeforeLoad.Subscribe([self](Player* player, bool first) {
        if (UIRainPanel* panel = self.Get()) panel->DeInit(player, first);
    });
    afterLoadedToken_ = Player::OnAfterLoaded.Subscribe([self](Player* player, bool first) {
        if (UIRainPanel* panel = self.Get()) panel->Init(player, first);
    });
    appliedToken_ = EntityFarmSettings::OnBonusApplied.Subscribe([self](const std::string& name, Bonus* bonus) {
        if (UIRainPanel* panel = self.Get()) panel->TryActivate(name, bonus);
    });
    removedToken_ = EntityFarmSettings::OnBonusRemoved.Subscribe([self](const std::string& name, Bonus* bonus) {
        if (UIRainPanel* panel = self.Get()) panel->TryDeactivate(name, bonus);
    });
    // Hidden until a rain is seen; nobody is told, since nothing was shown.
    Owner().SetActive(false);
}

void UIRainPanel::OnDestroy() {
    DropAll();
}

// Runs from both OnDestroy and the destructor. The tokens are cleared after use, so the second run
// does not hand in an old token again.
void UIRainPanel::DropAll() {
    Player::OnBeforeLoad.Unsubscribe(beforeLoadToken_);
    Player::OnAfterLoaded.Unsubscribe(afterLoadedToken_);
    EntityFarmSettings::OnBonusApplied.Unsubscribe(appliedToken_);
    EntityFarmSettings::OnBonusRemoved.Unsubscribe(removedToken_);
    beforeLoadToken_ = {};
    afterLoadedToken_ = {};
    appliedToken_ = {};
    removedToken_ = {};
    DropTimers();
}

void UIRainPanel::DropTimers() {
    LanguageReciever::OnLanguageChanged.Unsubscribe(languageToken_);
    Clocks::OnTick.Unsubscribe(tickToken_);
    languageToken_ = {};
    tickToken_ = {};
}

// ---- showing and hiding ----

void UIRainPanel::Init(Player* /*player*/, bool /*firstLoad*/) {
    // A bonus already running in the loaded state is picked up here, without waiting for an
    // applied event.
    if (const std::shared_ptr<Bonus> rain = EntityFarmSettings::BonusGet(RainBonusName)) ShowFor(*rain);
}

void UIRainPanel::DeInit(Player* /*player*/, bool /*firstLoad*/) {
    SetActive(false);
}

void UIRainPanel::TryActivate(const std::string& name, Bonus* bonus) {
    if (bonus && name == RainBonusName) ShowFor(*bonus);
}

void UIRainPanel::TryDeactivate(const std::string& name, Bonus* /*bonus*/) {
    if (name == RainBonusName) SetActive(false);
}

void UIRainPanel::ShowFor(const Bonus& bonus) {
    // The rain's share of the farms' multiplier; without a usable global multiplier, the bonus's own.
    const double global =
        EntityFarmSettings::GlobalSeedMultiplier() * static_cast<double>(EntityFarmSettings::GlobalDropMultiplier);
    double share = bonus.FinalDropMultiplier();
    // Example: a bonus multiplier of 6 with a global product of 2 * 1.5 = 3 shows as 2x; with a
    // global product of 0 the division is skipped and 6x is shown.
    if (global != 0.0 && std::isfinite(global)) share /= global;
    if (engine::Text* text = MultiplierText.Get()) text->SetText(DoubleShortenedHelper::ToStringShortened(share) + "x");
    // Must be set before SetActive, which refreshes the timer at once and would hide the panel
    // again on an end time that has passed.
    timerEndTime = bonus.TimeEnd();
    SetActive(true);
}

void UIRainPanel::SetActive(bool enabled) {
    Owner().SetActive(enabled);
    Extensions::Execute(OnActiveStateChanged, enabled);
    // Dropped on a show as well: a bonus applied while the panel is already visible would
    // otherwise leave a second pair of subscriptions behind.
    DropTimers();
    if (!enabled) return;
    lastMinute = -1;
    engine::Ref<UIRainPanel> self(this);
    languageToken_ = LanguageReciever::OnLanguageChanged.Subscribe([self](LanguageCode code) {
        if (UIRainPanel* panel = self.Get()) panel->RefreshTimer(code);
    });
    tickToken_ = Clocks::OnTick.Subscribe([self] {
        if (UIRainPanel* panel = self.Get()) panel->RefreshTimer();
    });
    // Comes after the subscriptions, because with an expired end time it calls SetActive(false)
    // from inside this call, and that nested hide must find the new tokens to drop them. Listeners
    // then hear true followed by false.
    RefreshTimer();
}

// ---- the timer ----

void UIRainPanel::RefreshTimer(LanguageCode /*code*/) {
    // Without this the refresh would return early while the minute is unchanged, leaving the old
    // text in place.
    lastMinute = -1;
    RefreshTimer();
}

void UIRainPanel::RefreshTimer() {
    const int64_t now = Clocks::time;
    // The comparison is strict, so the panel still shows zero seconds at the end time itself and
    // hides on a later tick.
    if (timerEndTime < now) {
        SetActive(false);
        return;
    }
    const int32_t left = static_cast<int32_t>(timerEndTime - now);
    engine::Text* timer = TimerText.Get();
    if (left < secondTimerLength) {
        // Forgets the minute, so that a return to whole minutes writes the text again.
        lastMinute = -1;
        if (timer) timer->SetText(Clocks::SecToTime(static_cast<float>(left)));
        return;
    }
    // Rounds up to whole minutes: with secondTimerLength 300, 301 seconds left shows 6 minutes,
    // 300 shows 5, and 299 is already counted in seconds.
    const int32_t minutes = static_cast<int32_t>(std::ceil(left / 60.0));
    if (minutes == lastMinute) return;
    lastMinute = minutes;
    if (timer) timer->SetText(Clocks::SecToTime(static_cast<float>(minutes) * 60.0f));
}

void UIRainPanel::ShowRainWindow() {
    if (UIBoiler* window = GUIManager::GetWindow<UIBoiler>()) window->OpenRainWindow();
}
