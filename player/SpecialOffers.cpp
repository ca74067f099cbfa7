/*
 * Drives the special offers from one timer and a set of gates. An unlock, a level-up or the end of
 * a cooldown leads to TryTakeOffer, which waits and hands over to TryNow; that repeats the checks
 * and calls TakeOffer once no window is in the way. TakeOffer sets the timer, and TimerReached
 * then either ends the offer or tries for the next one. Offer and Timeout are class-wide, so
 * VirtualGood::Purchase can see the running offer and end it early through StopOffer. A profile
 * load overwrites both, and RefreshEvents sets the timer again afterwards.
 */
#include "player/SpecialOffers.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/reflect/ClassRegistry.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/Clocks.h"
#include "foundation/Extensions.h"
#include "foundation/JSONHelper.h"
#include "gui/GUIManager.h"
#include "player/Player.h"
#include "player/PlayerData.h"
#include "player/VirtualGood.h"
#include "screens/shop/UISuperOfferInterface.h"
#include "scripting/CBQuestManager.h"

REGISTER_CLASS(SpecialOffers, engine::Behaviour)

namespace {

constexpr const char* kRecordKey = "offers";

}  // namespace

// The tokens and registered_ keep their defaults: a copy that carried them would drop the other
// object's subscriptions in its own OnDestroy.
SpecialOffers::SpecialOffers(const SpecialOffers& other)
    : engine::Behaviour(other),
      Conditions(other.Conditions),
      OfferCooldown(other.OfferCooldown),
      Offers(other.Offers) {}

SpecialOffers::~SpecialOffers() = default;

void SpecialOffers::Describe(engine::ClassBuilder<SpecialOffers>& c) {
    c.Field("Conditions", &SpecialOffers::Conditions)
        .Field("OfferCooldown", &SpecialOffers::OfferCooldown)
        .Field("Offers", &SpecialOffers::Offers);
}

// ---- start-up ----

void SpecialOffers::Start() {
    instance_ = this;
    Conditions.Init(Player::Current());
    unlockedToken_ = Conditions.OnUnlocked.Subscribe([this] { TryTakeOffer(); });
    loadedToken_ = Player::OnLoaded.Subscribe([this](Player*, bool) { RefreshEvents(); });
    levelUpToken_ = Player::OnLevelUp.Subscribe([this](Player*) { TryTakeOffer(); });
    // The answer is kept so that OnDestroy removes the record's handlers only when this object
    // registered them.
    registered_ = PlayerData::SerializationSubscribe<AnyValue>(
        kRecordKey, [this](Player* player) { return AnyValue(OnSerialize(player)); },
        [this](Player* player, const AnyValue& stored) { OnDeserialize(player, stored); }, false);
}

// The handlers registered in Start capture this, so they have to go before the object does. Offer
// and Timeout are static and outlive it.
void SpecialOffers::OnDestroy() {
    Conditions.OnUnlocked.Unsubscribe(unlockedToken_);
    Conditions.Unsubscribe();
    Player::OnLoaded.Unsubscribe(loadedToken_);
    Player::OnLevelUp.Unsubscribe(levelUpToken_);
    if (registered_) PlayerData::SerializationUnsubscribe(kRecordKey);
    Clocks::Unsubscribe(this);
    // Another object may have taken over instance_ in its own Start; it must not be cleared by the
    // one leaving.
    if (instance_.Get() == this) instance_ = nullptr;
}

void SpecialOffers::OnApplicationPause(bool /*paused*/) {
    RefreshEvents();
}

// ---- choosing and ending ----

bool SpecialOffers::Qualifies(const OfferType& offer) const {
    if (!CBQuestManager::CompletedByCurrent(offer.QuestsRequired)) return false;
    // An offer that would raise an upgrade past its last level sells nothing of what it promises.
    const VirtualGood* pack = offer.MainGood();
    // An offer without a pack, or a pack without an upgrade, passes here; only a named upgrade
    // with no next level rules it out.
    return !pack || pack->UpgradeName.empty() || EntityFarmSettings::GetNextUpgrade(pack->UpgradeName, 0) != nullptr;
}

void SpecialOffers::TakeOffer() {
    if (IsActive()) return;
    // Shuffling a copy leaves the authored order alone. The first qualifying entry from the back
    // wins; when none qualifies, Offer and Timeout stay as they were and no listener is called.
    std::vector<OfferType> shuffled = Offers;
    Extensions::Shuffle(shuffled);
    for (auto it = shuffled.rbegin(); it != shuffled.rend(); ++it) {
        if (!Qualifies(*it)) continue;
        Offer = *it;
        Timeout = Clocks::time + it->OfferTime;
        SetTimer();
        Extensions::Execute(OnOfferBegin, *Offer, Timeout);
        return;
    }
}

// Timeout starts at -1, so a player without a record has no cooldown to wait for.
bool SpecialOffers::MayStart() {
    return Conditions.IsUnlocked() && !IsActive() && Clocks::time >= Timeout;
}

void SpecialOffers::TryTakeOffer() {
    if (!MayStart()) return;
    Extensions::CallTimeout(
        engine::Ref<engine::Behaviour>(this), [this] { TryNow(); }, kTryDelay);
}

void SpecialOffers::TryNow() {
    // A try waits 5 s and then in the window queue; an offer may have run and ended meanwhile, and its cooldown
    // holds this try back as it holds a new one.
    if (!MayStart()) return;
    UISuperOfferInterface* window = GUIManager::GetWindow<UISuperOfferInterface>();
    if (!GUIManager::AnyWindowsOpened() && window && window->CanBeOpened(false, true)) {
        TakeOffer();
        return;
    }
    // The queued call may come after this object is gone, hence the Ref. TryNow then repeats its
    // checks and may queue itself again.
    engine::Ref<SpecialOffers> self(this);
    GUIManager::CallInQueue([self] {
        if (SpecialOffers* offers = self.Get()) offers->TryNow();
    });
}

void SpecialOffers::StopOffer() {
    if (!IsActive()) return;
    // With the default cooldown, an offer taken at 1000 for 3600 seconds has Timeout 4600; whether
    // it is bought at 2000 or runs out, the next may start at 91000.
    Timeout += OfferCooldown;
    Offer.reset();
    SetTimer();
    Extensions::Execute(OnOfferEnd, Timeout);
}

void SpecialOffers::TimerReached() {
    if (Clocks::time < Timeout) return;
    if (IsActive())
        StopOffer();
    else
        TryTakeOffer();
}

void SpecialOffers::SetTimer() {
    Clocks::Subscribe(this, Timeout, [this] { TimerReached(); });
}

void SpecialOffers::RefreshEvents() {
    SetTimer();
    if (IsActive())
        Extensions::Execute(OnOfferRefresh, *Offer, Timeout);
    else
        Extensions::Execute(OnOfferEnd, Timeout);
}

// ---- the profile's record ----

JsonObjectPtr SpecialOffers::OnSerialize(Player* /*player*/) {
    auto record = std::make_shared<JsonObject>();
    // Only the tag is stored; the rest of the offer is looked up in Offers on loading. A Timeout
    // that is not positive is left out and reads back as -1.
    if (Offer) record->Set("o", Offer->MainTag);
    if (Timeout > 0) record->Set("t", Timeout);
    return record;
}

void SpecialOffers::OnDeserialize(Player* player, const AnyValue& stored) {
    // Offer and Timeout are shared by the whole class, so another player's record must not reach
    // them.
    if (!player || !player->IsCurrent()) return;
    // The old timer was set for the Timeout from before the load.
    Clocks::Unsubscribe(this);
    const JsonObjectPtr record = stored.RefAs<JsonObject>();
    Timeout = JSONHelper::Get<int64_t>(record, "t", -1);
    Offer.reset();
    if (const AnyValue* tag = record ? record->Find("o") : nullptr) {
        const std::string mainTag = Extensions::Cast<std::string>(*tag, "");
        const auto found = std::find_if(Offers.begin(), Offers.end(),
                                        [&mainTag](const OfferType& offer) { return offer.MainTag == mainTag; });
        // A tag that is not among Offers leaves no offer running, and the stored time then holds
        // back the next one as a cooldown would.
        if (found != Offers.end()) Offer = *found;
    }
    // The refresh that follows the load tells the listeners.
    if (Offer && Timeout < Clocks::time) {
        Timeout += OfferCooldown;
        Offer.reset();
    }
}
