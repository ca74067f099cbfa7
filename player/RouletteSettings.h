#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/AnyValue.h"
#include "foundation/Callback.h"
#include "foundation/Clocks.h"
#include "foundation/JsonObject.h"
#include "player/Item.h"
#include "player/RouletteReward.h"

class Player;

// The roulette's rules: the prizes in sector order and what a spin costs, the chips that refill over time (the
// price of a spin unlocked by a video), the value of each prize for the player's economy now, the granting of the
// prize the wheel stopped on, and the prize that was won but not yet taken. The wheel itself is the window's.
//
// The profile's record "rlt" holds the chip timer ("t"), whether the starting chips are still to come ("f") and,
// while one is pending, the prize won but not taken ("r") with the price its spin cost.
class RouletteSettings : public engine::Behaviour {
public:
    // ---- authored ----
    Item _buyPrice;
    Item _adsPrice;
    // The prizes in sector order.
    std::vector<::RouletteReward> RouletteReward;
    int32_t _chipsItemData = -1;
    // The most chips the timer fills up to.
    int32_t maxChipsCount = 3;
    // Seconds per chip.
    int64_t refreshTime = 7200;

    // ---- per run ----
    // The base and the value of the last coin or star prize valued.
    double currentCount = 0.0;
    double currentRewardCount = 0.0;
    // The player has not had the starting chips yet.
    bool IsFirst = true;
    // Every second while the timer runs: the seconds left until the next chip, 0 once the chips are full.
    Callback<void(int64_t)> OnChipsTimerUpdated;

    static constexpr int32_t kStartingChips = 3;

    static void Describe(engine::ClassBuilder<RouletteSettings>& c);

    // ---- the settings object ----
    // The remembered object, else the first one found in the loaded scenes.
    static RouletteSettings* Instance();
    // The price of a plain spin and of a spin unlocked by a video; an item of nothing without settings.
    static Item Price();
    static Item AdsPrice();
    // Whether the current player can pay a spin unlocked by a video.
    static bool AdsEnabled();
    // The duration text of the time left until the next chip.
    static std::string SecToAddChips();

    // ---- chips ----
    // The current player's chip entry, made when missing; none without a player. It may move once other items
    // are added, so it is not kept.
    Item* ChipsItem();
    // The clock second from which the next chip is counted; -1 while the chips are full.
    int64_t StartTime() const { return startTime_; }
    void StartTime(int64_t value) { startTime_ = value; }
    // Adds chips, never past the maximum.
    void AddChips(int32_t count);
    // Grants the chips earned since the timer start; what is left of a period counts towards the next chip.
    void RefreshChipsTimer();

    // ---- prizes ----
    // Values every prize for the current player.
    void UpdateReward();
    // Grants the prize; whether it was granted. A prize the storages refuse stays (or becomes) the pending one,
    // to be taken later; a time prize whose upgrade has no further level can never be granted and is dropped.
    bool GiveReward(::RouletteReward* reward);
    // The prize a saved prize record names: the prize at "i" when it is of type "t", else the first of that
    // type whose authored count is "c"; none when no prize matches.
    ::RouletteReward* GetReward(const JsonObjectPtr& record);

    // ---- the prize won but not yet taken ----
    // The window keeps the prize the wheel stopped on here, with the price that spin cost (Price for a plain
    // spin, AdsPrice for one unlocked by a video). A prize outside the list clears it.
    void SetPendingReward(const ::RouletteReward* reward, const Item& price);
    ::RouletteReward* PendingReward();
    const Item& PendingPrice() const { return pendingPrice_; }
    void ClearPendingReward();

    // ---- the profile's record "rlt" ----
    JsonObjectPtr OnSerialize(Player* player);
    // The own profile only: "t" defaults to the current second and "f" to true; no "r" is no pending prize.
    void OnDeserialize(Player* player, const AnyValue& stored);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int32_t ChipsOwned();
    // The chips over the maximum go without an item event, so they do not count as spent.
    void CutChips();
    void SubscribeTick();
    void UnsubscribeTick();
    void OnTick();
    void OnItemsUpdated(Player* player, int32_t id, double count);
    void OnAfterLoaded(Player* player, bool firstLoad);
    // The index of the prize in the list, -1 when it is not one of them.
    int32_t IndexOf(const ::RouletteReward* reward) const;

    static inline engine::Ref<RouletteSettings> instance_;

    // "rlt" is ours: the first registration of a key wins.
    bool registered_ = false;
    int64_t startTime_ = -1;
    int32_t pendingIndex_ = -1;
    Item pendingPrice_;

    Clocks::SharedCallback::Token tickToken_;
    Callback<void(Player*, int32_t, double)>::Token itemsToken_;
    Callback<void(Player*, bool)>::Token afterLoadedToken_;
};
