#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Text.h"
#include "foundation/Callback.h"
#include "gui/windows/WindowBase.h"
#include "world/views/ModeSwitcher.h"

class EntityFarm;
class Player;

// The welcome back: it shows the coins waiting in the farms and offers to add twice as many for a rewarded
// video, once per period that ends at the next of the authored local hours. It opens after a profile load with
// coins waiting and whenever the player comes back from a long enough pause. Closed by other means than its own
// buttons (the back key, another window), it leaves the offer on the HUD's return button.
class UIReturnInterface : public WindowBase {
public:
    static constexpr const char* kVideoTag = "x2return";
    static constexpr const char* kDataKey = "rWindow";
    // Below this sum the waiting coins are made up to it, shared among the producing farms.
    static constexpr double kLeastBonus = 1000.0;
    static constexpr float kMessageSeconds = 1.0f;

    // Local clock hours at which a taken bonus becomes available again.
    std::vector<int32_t> bonusResetHours;
    // Seconds away after which coming back opens the window.
    int32_t minPauseTime = 0;
    // Look 1 offers the video, look 0 does not.
    engine::Ref<ModeSwitcher> modes;
    engine::Ref<engine::Text> rewardCountText;
    engine::Ref<engine::Text> buttonText;
    // The game time at which the bonus is available again; 0 or less when it is.
    int64_t bonusNextAvailable = -1;
    // The player closed the window with its own buttons, or took the bonus; kept for the rest of the run.
    bool _watchVideo = false;
    // The producing farms and the coins counted for each, in counting order.
    std::vector<std::pair<engine::Ref<EntityFarm>, double>> CurrentCoinsStoredList;
    double CurrentCoinsStored = 0.0;
    // The window was closed by other means: it shows the count kept from before and offers to take it.
    bool IsX2Mode = false;
    // The player's farms, taken after each profile load; none before the first.
    std::optional<std::vector<engine::Ref<EntityFarm>>> existingFarms;
    // When the window last opened, was created, or the application was last paused.
    int64_t pauseTime = 0;

    // The registered window, or none.
    static UIReturnInterface* instance() { return GetElement<UIReturnInterface>(); }

    bool isBonusAvailable() const;
    // Whether taking the bonus would add coins: a recorded farm still stands with a value above 0.
    bool BonusAddsCoins() const;
    // The video button.
    void WatchVideo();
    // The close button.
    void ButtonClose();
    double GetTotalCoins();
    void UpdateCoinCount();
    void CheckVideoReady();
    void ApplyBonus();
    void OnLoaded(Player* player, bool firstLoad);
    void OnPause(bool paused);
    void OpenAfterPause();

    // How many times the window was opened.
    static int32_t OpenCount() { return openCount_; }
    static void ResetForTests();

    static void Describe(engine::ClassBuilder<UIReturnInterface>& c);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void OnVideoAnswer(bool watched);
    // Today at the hour, or the next day when that moment is not after now, in game time.
    int64_t NextResetTime(int32_t hour) const;

    static inline int32_t openCount_ = 0;
    bool keyRegistered_ = false;
    Callback<void(Player*, bool)>::Token loadedToken_;
    Callback<void(bool)>::Token pauseToken_;
    Callback<void()>::Token readyToken_;
};
