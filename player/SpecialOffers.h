#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/AnyValue.h"
#include "foundation/Callback.h"
#include "foundation/JsonObject.h"
#include "foundation/UnlockableValue.h"
#include "player/OfferType.h"

class Player;

// The timed special offers: one at a time, a discounted pack chosen at random among those the player qualifies
// for, shown for its time and followed by a cooldown, all on the game clock. Timeout is the running offer's end,
// or the cooldown's end while none runs; the cooldown counts from the offer's scheduled end, also when the pack
// was bought before it.
//
// The profile's record "offers" holds the running offer's pack tag ("o") and Timeout ("t").
class SpecialOffers : public engine::Behaviour {
public:
    // ---- authored ----
    // When offers start at all.
    UnlockableValue Conditions;
    // Seconds after an offer's end before the next one may start.
    int32_t OfferCooldown = 86400;
    std::vector<OfferType> Offers;

    // ---- class-wide ----
    // The running offer; none while no offer runs.
    static inline std::optional<OfferType> Offer;
    static inline int64_t Timeout = -1;
    // The offer and its end.
    static inline Callback<void(const OfferType&, int64_t)> OnOfferBegin;
    static inline Callback<void(const OfferType&, int64_t)> OnOfferRefresh;
    // The next second an offer may start.
    static inline Callback<void(int64_t)> OnOfferEnd;

    // Seconds from the try to the offer, so it does not jump at the player the moment a gate opens.
    static constexpr float kTryDelay = 5.0f;

    SpecialOffers() = default;
    // A template copy takes the authored values only.
    SpecialOffers(const SpecialOffers& other);
    ~SpecialOffers() override;

    static void Describe(engine::ClassBuilder<SpecialOffers>& c);

    static SpecialOffers* instance() { return instance_.Get(); }
    static bool IsActive() { return Offer.has_value(); }

    // Starts an offer the player qualifies for, unless one runs.
    void TakeOffer();
    // Once the gate is open and no offer or cooldown runs: an offer 5 s later, when no window is in the way,
    // otherwise as soon as the window queue lets it.
    void TryTakeOffer();
    // Ends the running offer; the cooldown counts from its scheduled end.
    void StopOffer();
    void TimerReached();
    // Sets the timer at Timeout again and tells the listeners where the offers stand.
    void RefreshEvents();

    // ---- the profile's record "offers" ----
    JsonObjectPtr OnSerialize(Player* player);
    // The own profile only. An offer whose end passed while the game was closed is over: its cooldown runs.
    void OnDeserialize(Player* player, const AnyValue& stored);

protected:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    bool Qualifies(const OfferType& offer) const;
    // The gate is open, no offer runs and no cooldown.
    bool MayStart();
    // The attempt after the delay: the offer now, or queued behind the window in the way.
    void TryNow();
    void SetTimer();

    static inline engine::Ref<SpecialOffers> instance_;

    bool registered_ = false;
    Callback<void()>::Token unlockedToken_;
    Callback<void(Player*, bool)>::Token loadedToken_;
    Callback<void(Player*)>::Token levelUpToken_;
};
