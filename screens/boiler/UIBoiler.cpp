/*
 * Sells rain and boiler games through one window and hands out the winnings. Open picks the look
 * from the tapped building's definition, SetMode fills that look, and the video button's success
 * comes back through Activate, which branches on the same currentMode. A rain purchase changes the
 * running bonus and redraws; a boiler purchase begins the quest and closes. When the game ends,
 * ShowSuccess pays out first and tries to show the screen, keeping the gems' display in
 * lastCoinEffect until TakeReward plays it. The farms it multiplies are those gathered in Open,
 * which must therefore run before a game.
 */
#include "screens/boiler/UIBoiler.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/time/FrameTime.h"
#include "engine/ui/Text.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "entities/farms/EntityFarm.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/DoubleShortenedAttribute.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/ExtensionsText.h"
#include "gui/GUIManager.h"
#include "player/FarmsRewards.h"
#include "player/Item.h"
#include "player/Player.h"
#include "screens/hud/ItemDropInterface.h"
#include "screens/hud/SoaringText.h"
#include "scripting/CBQuestManager.h"
#include "services/UIWatchAdButton.h"
#include "visuals/Easing.h"
#include "visuals/SoundManager.h"
#include "world/views/EntityFarmView.h"
#include "world/views/ModeSwitcher.h"

REGISTER_CLASS(UIBoiler, WindowBase)

void UIBoiler::Describe(engine::ClassBuilder<UIBoiler>& c) {
    c.Field("rainUnlockConditions", &UIBoiler::rainUnlockConditions)
        .Field("rainEntity", &UIBoiler::rainEntity)
        .Field("rainBonusName", &UIBoiler::rainBonusName)
        .Field("rainUpgradeName", &UIBoiler::rainUpgradeName)
        .Field("rainDuration", &UIBoiler::rainDuration)
        .Field("rainMaxDuration", &UIBoiler::rainMaxDuration)
        .Field("rainBadge", &UIBoiler::rainBadge)
        .Field("rainAdTag", &UIBoiler::rainAdTag)
        .Field("rainSkipPrice", &UIBoiler::rainSkipPrice)
        .Field("boilerUnlockConditions", &UIBoiler::boilerUnlockConditions)
        .Field("boilerEntity", &UIBoiler::boilerEntity)
        .Field("boilerExtraEntity", &UIBoiler::boilerExtraEntity)
        .Field("boilerQuest", &UIBoiler::boilerQuest)
        .Field("boilerBadge", &UIBoiler::boilerBadge)
        .Field("boilerBadgeSprite", &UIBoiler::boilerBadgeSprite)
        .Field("boilerAdTag", &UIBoiler::boilerAdTag)
        .Field("boilerSkipPrice", &UIBoiler::boilerSkipPrice)
        .Field("boilerDuration", &UIBoiler::boilerDuration)
        .Field("modeSwitcher", &UIBoiler::modeSwitcher)
        .Field("videoButton", &UIBoiler::videoButton)
        .Field("addedTimeText", &UIBoiler::addedTimeText)
        .Field("timeAction", &UIBoiler::timeAction)
        .Field("x2Text", &UIBoiler::x2Text)
        .Field("coinTickSound", &UIBoiler::coinTickSound)
        .Field("x2Sound", &UIBoiler::x2Sound)
        .Field("gemText", &UIBoiler::gemText)
        .Field("gemIcon", &UIBoiler::gemIcon)
        .Field("_multText", &UIBoiler::_multText);
    c.Operation("Activate", &UIBoiler::Activate).Operation("OpenRainWindow", &UIBoiler::OpenRainWindow);
}

namespace {

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* shown = label.Get()) shown->SetText(std::move(text));
}

void ShowObject(engine::Object* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Clocks::SecToTime gets a float, which holds whole seconds exactly up to 16777216, far above the
// default rain limit of 86400.
std::string TimeText(int64_t seconds) {
    return Clocks::SecToTime(static_cast<float>(seconds));
}

}  // namespace

// ---- lifetime ----

void UIBoiler::Awake() {
    WindowBase::Awake();
    if (ModeSwitcher* looks = modeSwitcher.Get()) currentMode = static_cast<Mode>(looks->Mode());
    Player* own = Player::Current();
    rainUnlockConditions.Init(own);
    boilerUnlockConditions.Init(own);
    // The callback holds a reference that is checked at each call, not a bare this, so an upgrade
    // reported after the window is gone does nothing.
    engine::Ref<UIBoiler> self(this);
    upgradeToken_ =
        EntityFarmSettings::OnUpgradeApplied.Subscribe([self](const std::string& name, int32_t target, int32_t level) {
            if (UIBoiler* window = self.Get()) window->ChangeRainMultiplier(name, target, level);
        });
}

void UIBoiler::OnDestroy() {
    rainUnlockConditions.Unsubscribe();
    boilerUnlockConditions.Unsubscribe();
    EntityFarmSettings::OnUpgradeApplied.Unsubscribe(upgradeToken_);
    upgradeToken_ = {};
    StopTimer();
    WindowBase::OnDestroy();
}

UIBoiler* UIBoiler::Window() {
    if (!BoilderWindow) BoilderWindow = GetElement<UIBoiler>();
    return BoilderWindow.Get();
}

int32_t UIBoiler::BoilerDuration() {
    UIBoiler* window = Window();
    return window ? window->boilerDuration : kBoilerDurationDefault;
}

// ---- opening ----

bool UIBoiler::Open(EntityBase* entity) {
    // The town has to be in its normal mode; the overlay sets Mode::Boiler while a game runs, so a
    // tap on a building cannot reopen this window then.
    if (EntityFarmView::CurrentMode() != EntityFarmView::Mode::Normal) return false;
    const EntityData* definition = entity ? entity->GetEntityData() : nullptr;
    if (!definition) return false;
    Mode mode = Mode::BoilderStart;
    if (definition == rainEntity.Get()) {
        if (!rainUnlockConditions.IsUnlocked(true)) return false;
        mode = Mode::Rain;
    } else {
        if (definition != boilerEntity.Get() && definition != boilerExtraEntity.Get()) return false;
        if (!boilerUnlockConditions.IsUnlocked(true)) return false;
        if (FarmsRewards::ActiveFarmsCount() == 0) {
            SoaringText::Show(ExtensionsText::Localize(kComingSoonKey), kSoaringSeconds);
            return false;
        }
    }
    // The look and the farm list change only after the window has opened; a refused opening leaves
    // both as they were.
    if (!WindowBase::Open()) return false;
    SetMode(mode);
    farms.clear();
    Player* own = Player::Current();
    if (EntitiesController* town = own ? own->Entities.Get() : nullptr)
        for (EntityFarm* farm : town->GetEntities<EntityFarm>())
            farms.emplace_back(farm);
    return true;
}

void UIBoiler::OpenRainWindow() {
    if (!rainUnlockConditions.IsUnlocked() || !WindowBase::Open()) return;
    SetMode(Mode::Rain);
}

// ---- the looks ----

void UIBoiler::SetMode(Mode mode) {
    currentMode = mode;
    if (ModeSwitcher* looks = modeSwitcher.Get()) looks->Mode(static_cast<int32_t>(mode));
    // The old tick goes before the new look is filled, so calling SetMode again, as Activate does
    // after a rain purchase, leaves one subscription at most.
    StopTimer();
    timerEnd = -1;
    UIWatchAdButton* button = videoButton.Get();
    switch (mode) {
        case Mode::Rain: {
            SetText(rainBadge, "x" + DoubleShortenedAttribute::ShortenNumber(GetRainMultiplier()));
            if (button) {
                button->actionID = rainAdTag;
                button->Init(rainSkipPrice);
            }
            engine::Text* added = addedTimeText.Get();
            const std::shared_ptr<Bonus> rain = EntityFarmSettings::BonusGet(rainBonusName);
            if (!rain) {
                SetText(timeAction, TimeText(rainDuration));
                if (added) ShowObject(&added->Owner(), false);
                return;
            }
            // The end the rain would reach with one purchase more.
            const int64_t now = Clocks::time;
            // With 3600 seconds left and the default 14400 added, the text starts at 18000; with
            // 80000 left the sum of 94400 is cut to rainMaxDuration, 86400.
            timerEnd = now + std::min<int64_t>(rain->TimeEnd() - now + rainDuration, rainMaxDuration);
            RefreshTimer();
            if (now < timerEnd) {
                engine::Ref<UIBoiler> self(this);
                tickToken_ = Clocks::OnTick.Subscribe([self] {
                    if (UIBoiler* window = self.Get()) window->RefreshTimer();
                });
            }
            if (added) {
                added->SetText("+" + TimeText(rainDuration));
                ShowObject(&added->Owner(), true);
            }
            return;
        }
        case Mode::BoilderStart:
            SetText(timeAction, TimeText(boilerDuration));
            if (button) {
                button->actionID = boilerAdTag;
                button->Init(boilerSkipPrice);
            }
            SetText(boilerBadge, "x" + std::to_string(kBadgeLow) + " - x" + std::to_string(kBadgeHigh));
            return;
        case Mode::BoilderSuccess:
            return;
    }
}

// Draws the time left until timerEnd. Once that is reached it shows zero and drops its own
// subscription, which can happen inside the tick that called it.
void UIBoiler::RefreshTimer() {
    const int64_t now = Clocks::time;
    if (now < timerEnd) {
        SetText(timeAction, TimeText(timerEnd - now));
        return;
    }
    SetText(timeAction, TimeText(0));
    StopTimer();
}

void UIBoiler::StopTimer() {
    Clocks::OnTick.Unsubscribe(tickToken_);
    tickToken_ = {};
}

// Level 0 gives 2, level 1 gives 4 and level 2 gives 8. The badge and the applied bonus both take
// their number from here, so they agree.
float UIBoiler::GetRainMultiplier() const {
    return std::pow(2.0f, static_cast<float>(EntityFarmSettings::GetUpgradeLevel(rainUpgradeName) + 1));
}

// ---- purchases ----

void UIBoiler::Activate() {
    switch (currentMode) {
        case Mode::Rain:
            // The purchase is applied first, so SetMode then reads the lengthened rain and shows
            // what another purchase would add to it.
            ActivateRain();
            SetMode(Mode::Rain);
            return;
        case Mode::BoilderStart:
            ActivateBoiler();
            Close();
            return;
        case Mode::BoilderSuccess:
            Close();
            return;
    }
}

void UIBoiler::ActivateBoiler() {
    SoundManager::Play(kAutostartSound);
    Player* own = Player::Current();
    if (CBQuestManager* quests = own ? own->Quests.Get() : nullptr) quests->QuestBegin(boilerQuest.Get());
}

// Works in QuickTime ticks, while the authored durations are seconds, hence the factor ticks. A
// running rain is extended from its own end, so no remaining time is lost below the limit; 80000
// seconds left plus 14400 end at 86400 from now.
void UIBoiler::ActivateRain() {
    const int64_t ticks = Clocks::TicksPerSecond();
    const int64_t now = Clocks::QuickTime;
    int64_t end = now + rainDuration * ticks;
    if (const std::shared_ptr<Bonus> rain = EntityFarmSettings::BonusGet(rainBonusName))
        end = now + std::min(rain->QuickTimeEnd() + rainDuration * ticks - now, rainMaxDuration * ticks);
    EntityFarmSettings::BonusApply(rainBonusName, 1.0f, GetRainMultiplier(), 0.0f, end);
}

void UIBoiler::ChangeRainMultiplier(const std::string& name, int32_t /*target*/, int32_t /*level*/) {
    // With no upgrade name configured no event may match, not even one with an empty name. The
    // level argument is left unused because GetRainMultiplier reads the level itself.
    if (rainUpgradeName.empty() || name != rainUpgradeName) return;
    const std::shared_ptr<Bonus> rain = EntityFarmSettings::BonusGet(rainBonusName);
    if (!rain) return;
    EntityFarmSettings::BonusApply(rainBonusName, 1.0f, GetRainMultiplier(), 0.0f, rain->QuickTimeEnd());
}

// ---- the end of a game ----

void UIBoiler::ShowSuccess(float multiplier, int32_t gems) {
    // The player paid and played: the reward is the model's at once, whatever the window can do.
    for (const engine::Ref<EntityFarm>& farm : farms)
        if (EntityFarm* shown = farm.Get()) shown->MultiplyIncomeInstantly(multiplier);
    Player* own = Player::Current();
    PlayerItems* items = own ? own->Items.Get() : nullptr;
    if (gems > 0 && items) {
        // A display still held from an earlier game is played first, so that none waits for ever.
        if (lastCoinEffect) items->EffectDelayExecute(std::exchange(lastCoinEffect, nullptr));
        // Between Begin and End the visible effect of AddItem is collected instead of played. The
        // gems are added from here on; just their flight waits for TakeReward.
        PlayerItems::EffectDelayBegin();
        items->AddItem(Item::GemID(), gems, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Drop);
        lastCoinEffect = PlayerItems::EffectDelayEnd();
    }
    // Set before the screen is tried, because TakeReward hands this text to the popup even when
    // the screen cannot open.
    _multText = DoubleShortenedHelper::ToStringShortened(multiplier) + "x";
    SetText(x2Text, _multText);
    if (WindowBase::Open()) {
        PresentSuccess(multiplier, gems);
        return;
    }
    // Another window is in the way: the success screen waits for it, and when even then it cannot open, the
    // display is handed out without it.
    engine::Ref<UIBoiler> self(this);
    // The result travels by value in the callback, and the window by a checked reference, since
    // the queue may call back later.
    GUIManager::CallInQueue([self, multiplier, gems] {
        UIBoiler* window = self.Get();
        if (!window) return;
        if (window->WindowBase::Open())
            window->PresentSuccess(multiplier, gems);
        else
            window->TakeReward();
    });
}

void UIBoiler::PresentSuccess(float /*multiplier*/, int32_t gems) {
    // currentMode has to become BoilderSuccess before the player can close the window, or OnClose
    // would not call TakeReward.
    SetMode(Mode::BoilderSuccess);
    // A count-up left from an earlier game would write to the same text, so it is stopped first.
    StopRoutine("SuccessAnimation");
    StartRoutine("SuccessAnimation", SuccessAnimation(gems));
}

void UIBoiler::PlayTick(float pitchRaise) const {
    const engine::SoundHandle tick = SoundManager::Play(coinTickSound);
    engine::AudioSystem& audio = engine::AudioSystem::Main();
    // The pitch is changed on the one sounding tick, relative to the pitch it was started with; a
    // tick that is not playing is left alone.
    if (audio.IsPlaying(tick)) audio.SetPitch(tick, audio.Pitch(tick) + pitchRaise);
}

engine::Routine UIBoiler::SuccessAnimation(int32_t gems) {
    // Both loops add time to p until it reaches 1: a rate of 0.5 makes the count-up last 2
    // seconds, a rate of 0.33 the second loop about 3. A tick is played in each frame of both, its
    // pitch raise shrinking as p grows.
    const bool won = gems > 0;
    ShowObject(gemIcon.Get(), won);
    if (engine::Text* count = gemText.Get()) {
        ShowObject(&count->Owner(), won);
        count->SetText("0");
    }
    float p = 0.0f;
    while (p < 1.0f) {
        const float shown = Easing::easeOutSine(0.0f, 1.0f, p) * static_cast<float>(gems);
        SetText(gemText, std::to_string(static_cast<int64_t>(std::nearbyint(shown))));
        p += engine::FrameTime::Current().Delta() * 0.5f;
        PlayTick((1.0f - p) * 0.5f);
        co_await engine::Wait::NextFrame();
    }
    // The count-up stops short of its last step; the screen ends on the gems won.
    SetText(gemText, std::to_string(gems));
    co_await engine::Wait::Seconds(0.5f);
    SoundManager::Play(x2Sound);
    p = 0.0f;
    while (p < 1.0f) {
        p += engine::FrameTime::Current().Delta() * 0.33f;
        PlayTick((1.0f - p) * 0.3f);
        co_await engine::Wait::NextFrame();
    }
}

void UIBoiler::OnClose() {
    // This runs before the base class closes the window, and in success mode only, so closing the
    // rain or start look hands out nothing.
    if (currentMode == Mode::BoilderSuccess) TakeReward();
    WindowBase::OnClose();
    if (engine::Text* added = addedTimeText.Get()) ShowObject(&added->Owner(), false);
    StopTimer();
}

void UIBoiler::TakeReward() {
    // Empty when no gems were won; the popup with the multiplier is shown all the same. Clearing
    // it after use keeps a second call from playing the same gems twice.
    if (lastCoinEffect) {
        Player* own = Player::Current();
        if (PlayerItems* items = own ? own->Items.Get() : nullptr) items->EffectDelayExecute(lastCoinEffect);
        lastCoinEffect = nullptr;
    }
    ItemDropInterface::Show(nullptr, true, boilerBadgeSprite, _multText, [] {
        if (EntityFarmSettings* settings = EntityFarmSettings::Instance()) settings->AnimationXMult();
    });
}
