#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "foundation/Clocks.h"
#include "gui/LanguageCode.h"

class Bonus;
class Player;
namespace engine {
class Text;
}

// The HUD's rain panel: shown exactly while the rain bonus runs, with the rain's own multiplier and the time
// left; a tap opens the boiler window's rain look. Every show and hide is announced through OnActiveStateChanged,
// which the rain visual, the music and the singers follow.
class UIRainPanel : public engine::Behaviour {
public:
    // Raised with true on every show and with false on every hide, also when the panel already was so.
    static inline Callback<void(bool)> OnActiveStateChanged;

    // ---- authored ----
    std::string RainBonusName = "bRain";
    engine::Ref<engine::Text> TimerText;
    engine::Ref<engine::Text> MultiplierText;
    // Below this many seconds left the timer counts seconds; above it whole minutes.
    int32_t secondTimerLength = 300;

    // ---- state ----
    // The rain's end in clock seconds.
    int64_t timerEndTime = 0;
    // The whole minute last written; -1: none.
    int32_t lastMinute = -1;

    UIRainPanel() = default;
    // A copy takes the authored fields; its subscriptions are its own.
    UIRainPanel(const UIRainPanel& other);
    ~UIRainPanel() override;

    void Init(Player* player, bool firstLoad);
    void DeInit(Player* player, bool firstLoad);
    void TryActivate(const std::string& name, Bonus* bonus);
    void TryDeactivate(const std::string& name, Bonus* bonus);
    void SetActive(bool enabled);
    void RefreshTimer();
    // The language changed: the text is written again at once.
    void RefreshTimer(LanguageCode code);
    // The panel's button: the boiler window's rain look.
    void ShowRainWindow();

    static void Describe(engine::ClassBuilder<UIRainPanel>& c);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowFor(const Bonus& bonus);
    void DropTimers();
    void DropAll();

    Callback<void(Player*, bool)>::Token beforeLoadToken_;
    Callback<void(Player*, bool)>::Token afterLoadedToken_;
    Callback<void(const std::string&, Bonus*)>::Token appliedToken_;
    Callback<void(const std::string&, Bonus*)>::Token removedToken_;
    Callback<void(LanguageCode)>::Token languageToken_;
    Clocks::SharedCallback::Token tickToken_;
};
