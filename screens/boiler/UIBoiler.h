#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "foundation/Callback.h"
#include "foundation/Clocks.h"
#include "foundation/UnlockableValue.h"
#include "gui/windows/WindowBase.h"
#include "player/PlayerItems.h"
#include "services/AdTag.h"

class EntityBase;
class EntityData;
class EntityFarm;
class ModeSwitcher;
class QuestData;
class UIWatchAdButton;
namespace engine {
class Object;
class Text;
}  // namespace engine

// The window of the boiler buildings and of the rain. From a boiler it starts the tap game (a video or gems,
// then the boiler quest opens the game's overlay); the overlay's end brings it back as the success screen that
// counts the gems won and, on closing, shows the multiplier. From the rain building or the HUD's rain panel it
// sells the rain, a timed multiplier of every farm's output, and stays open after each purchase.
class UIBoiler : public WindowBase {
public:
    enum class Mode : int32_t { BoilderStart = 0, BoilderSuccess = 1, Rain = 2 };

    static constexpr const char* kAutostartSound = "autostart";
    static constexpr const char* kComingSoonKey = "coming_soon";
    static constexpr int32_t kBoilerDurationDefault = 20;
    // The multiplier range the start look promises: the lowest and the highest mark of the game.
    static constexpr int32_t kBadgeLow = 2;
    static constexpr int32_t kBadgeHigh = 5;
    static constexpr float kSoaringSeconds = 1.0f;

    // ---- authored: the rain ----
    UnlockableValue rainUnlockConditions;
    engine::Ref<EntityData> rainEntity;
    std::string rainBonusName = "bRain";
    // The global farm upgrade whose level doubles the rain's multiplier; empty: level 0 always.
    std::string rainUpgradeName;
    int32_t rainDuration = 14400;
    int32_t rainMaxDuration = 86400;
    engine::Ref<engine::Text> rainBadge;
    AdTag rainAdTag{"x2produce"};
    double rainSkipPrice = 0.0;

    // ---- authored: the boiler ----
    UnlockableValue boilerUnlockConditions;
    engine::Ref<EntityData> boilerEntity;
    engine::Ref<EntityData> boilerExtraEntity;
    engine::Ref<QuestData> boilerQuest;
    engine::Ref<engine::Text> boilerBadge;
    // The picture of the multiplier in the reward popup.
    std::string boilerBadgeSprite;
    AdTag boilerAdTag{"x2collect"};
    double boilerSkipPrice = 0.0;
    // Seconds a game lasts.
    int32_t boilerDuration = kBoilerDurationDefault;

    // ---- authored: the looks ----
    engine::Ref<ModeSwitcher> modeSwitcher;
    // Its success action is bound to Activate in the authored window.
    engine::Ref<UIWatchAdButton> videoButton;
    engine::Ref<engine::Text> addedTimeText;
    engine::Ref<engine::Text> timeAction;
    engine::Ref<engine::Text> x2Text;
    std::string coinTickSound;
    std::string x2Sound;
    engine::Ref<engine::Text> gemText;
    engine::Ref<engine::Object> gemIcon;

    // ---- state ----
    // The player's farms, taken when the window opens for a building.
    std::vector<engine::Ref<EntityFarm>> farms;
    Mode currentMode = Mode::BoilderStart;
    // The gems won, held back until the success screen is closed.
    PlayerItems::EffectStackPtr lastCoinEffect;
    std::string _multText = "2X";
    // The end the rain timer shows, in clock seconds; -1: none.
    int64_t timerEnd = -1;

    // The registered window, found on first use and kept.
    static inline engine::Ref<UIBoiler> BoilderWindow;
    // The boiler window, looked up in the window registry when not known yet; none without one.
    static UIBoiler* Window();
    // The game's length; the default without a window.
    static int32_t BoilerDuration();

    using WindowBase::Open;
    // A tap on a building bound to this window: the rain look for the rain building, the start look for a boiler.
    bool Open(EntityBase* entity) override;
    // The rain look, when the rain is unlocked and the window opens; the rain panel's tap.
    void OpenRainWindow();
    void SetMode(Mode mode);
    // The rain timer's step, on the clock's tick while a rain end is shown.
    void RefreshTimer();
    // 2 raised to the rain upgrade's level plus one.
    float GetRainMultiplier() const;

    // The purchase, bound to the video button's success.
    void Activate();
    void ActivateBoiler();
    // One rain period more, up to rainMaxDuration from now.
    void ActivateRain();
    // A raised rain upgrade: the running rain again with the same end and the new multiplier.
    void ChangeRainMultiplier(const std::string& name, int32_t target, int32_t level);

    // The end of a game, called by the overlay: the farms' coins multiplied and the gems added in any case, then
    // the success screen, at once or as soon as the way is free.
    void ShowSuccess(float multiplier, int32_t gems);
    // The success screen's display handed out: the gems fly and the popup shows the multiplier.
    void TakeReward();

    // The success count-up, started by ShowSuccess.
    engine::Routine SuccessAnimation(int32_t gems);

    static void Describe(engine::ClassBuilder<UIBoiler>& c);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnClose() override;

private:
    // Steps 3 and 4 of a game's end: the multiplier text and the success look with its count-up.
    void PresentSuccess(float multiplier, int32_t gems);
    void StopTimer();
    void PlayTick(float pitchRaise) const;

    Clocks::SharedCallback::Token tickToken_;
    Callback<void(const std::string&, int32_t, int32_t)>::Token upgradeToken_;
};
