/*
 * Deals won items into slots and follows the flips. AddItem takes a card from the pool, remembers
 * its item and starts a Flight, which eases the card from the start to its slot frame by frame. A
 * flip reaches UpdateFlipCount, which tells the listener how many cards are left, then shows the
 * level message from the simulation and moves the simulation on. The simulation is rebuilt
 * whenever a lootbox is generated, even while this object is disabled, whereas flips are heard
 * only while it is enabled. Clear must run between boxes, since it alone sets the slot counter
 * back.
 */
#include "screens/lootbox/UILootboxCardsController.h"

#include <algorithm>
#include <string>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/time/FrameTime.h"
#include "foundation/ExtensionsCallbacks.h"
#include "foundation/ItemData.h"
#include "player/LootboxController.h"
#include "player/PlayerItems.h"
#include "screens/cards/UICardUpgradeMessage.h"
#include "screens/cards/UILootboxCard.h"

REGISTER_CLASS(UILootboxCardsController, engine::Behaviour)

namespace {
// A lootbox gives up to this many items.
constexpr size_t kUsualCards = 8;

// The normalised blend along the shorter way, running on past either end.
engine::Quaternion NlerpUnclamped(engine::Quaternion a, engine::Quaternion b, float t) {
    // A quaternion and its negative are the same rotation; flipping the sign when the dot product
    // is negative keeps the blend on the shorter arc.
    if (engine::Quaternion::Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    // A straight blend of two unit quaternions is not of unit length itself, so the result is
    // normalised before it serves as a rotation.
    return engine::Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                              a.w + (b.w - a.w) * t)
        .Normalized();
}
}  // namespace

void UILootboxCardsController::Describe(engine::ClassBuilder<UILootboxCardsController>& c) {
    // Only the authored fields are described; run-time state such as _cards, _count and simulation
    // stays out.
    c.Field("_cardStart", &UILootboxCardsController::_cardStart)
        .Field("_cardParents", &UILootboxCardsController::_cardParents)
        .Field("_defaultCard", &UILootboxCardsController::_defaultCard)
        .Field("_speed", &UILootboxCardsController::_speed)
        .Field("easeFirstPass", &UILootboxCardsController::easeFirstPass)
        .Field("easeSecondPass", &UILootboxCardsController::easeSecondPass)
        .Field("easePosKoef", &UILootboxCardsController::easePosKoef)
        .Field("easeScaleKoef", &UILootboxCardsController::easeScaleKoef)
        .Field("easeRotationKoef", &UILootboxCardsController::easeRotationKoef);
}

UILootboxCardsController::UILootboxCardsController() {
    cardItems.reserve(kUsualCards);
}

// The subscription tokens are left out on purpose: they belong to the source object, and a copy
// holding them would end the source's subscriptions in its destructor.
UILootboxCardsController::UILootboxCardsController(const UILootboxCardsController& other)
    : engine::Behaviour(other),
      _cardStart(other._cardStart),
      _cardParents(other._cardParents),
      _defaultCard(other._defaultCard),
      _speed(other._speed),
      easeFirstPass(other.easeFirstPass),
      easeSecondPass(other.easeSecondPass),
      easePosKoef(other.easePosKoef),
      easeScaleKoef(other.easeScaleKoef),
      easeRotationKoef(other.easeRotationKoef) {
    cardItems.reserve(kUsualCards);
}

UILootboxCardsController::~UILootboxCardsController() {
    // Both callbacks capture this, so neither subscription may outlive the object. After OnDestroy
    // and OnDisable the tokens are already reset.
    LootboxController::OnLootboxGenerated.Unsubscribe(generatedToken_);
    UILootboxCardFlipable::OnFlipped.Unsubscribe(flippedToken_);
}

// ---- life ----

void UILootboxCardsController::Awake() {
    // The simulation must be ready for any box opened while the window is closed, so it listens for the whole run.
    generatedToken_ = LootboxController::OnLootboxGenerated.Subscribe([this] { CalculateSeedLevels(); });
}

void UILootboxCardsController::OnDestroy() {
    LootboxController::OnLootboxGenerated.Unsubscribe(generatedToken_);
    generatedToken_ = {};
}

void UILootboxCardsController::OnEnable() {
    flippedToken_ =
        UILootboxCardFlipable::OnFlipped.Subscribe([this](UILootboxCardFlipable* card) { UpdateFlipCount(card); });
}

void UILootboxCardsController::OnDisable() {
    UILootboxCardFlipable::OnFlipped.Unsubscribe(flippedToken_);
    flippedToken_ = {};
}

// ---- dealing ----

void UILootboxCardsController::Init() {
    // AddItem calls this for every card, so repeated calls must not wipe the slots and flights in
    // use.
    if (wasInit) return;
    _cards.assign(_cardParents.size(), nullptr);
    _flights.assign(_cardParents.size(), engine::RoutineHandle{});
    engine::Object* cardObject = _defaultCard.Get();
    // The pool is made even without a usable template; that case is logged, and AddItem gives up
    // when no card comes back.
    _pool.emplace(cardObject ? cardObject->GetComponent<UILootboxCardFlipable>() : nullptr, 0);
    if (!_pool->HasTemplate())
        engine::Log::Error("The card dealer " + Owner().Name() + " has no card template with a UILootboxCardFlipable",
                           this);
    if (!_cardStart) engine::Log::Error("Отсутствует _cardStart", this);
    for (size_t i = 0; i < _cardParents.size(); ++i) {
        if (!_cardParents[i]) engine::Log::Error("Отсутствует _cardParents[" + std::to_string(i) + "]", this);
    }
    wasInit = true;
}

void UILootboxCardsController::Clear() {
    cardItems.clear();
    for (int32_t i = 0; i < SlotCount(); ++i) {
        if (engine::Object* holder = Holder(i)) holder->SetActive(false);
    }
    // _cards keeps its old entries; the zero count is what keeps them out of CardsLeft.
    _count = 0;
    // The pool exists only after Init, so nothing below may run before it.
    if (!wasInit) return;
    _pool->Clear();
    for (engine::RoutineHandle& flight : _flights) {
        // A flight left running would go on moving a card that is already back in the pool.
        if (flight) StopRoutine(flight);
        flight.Reset();
    }
}

void UILootboxCardsController::SetCount(int32_t n) {
    // Asking for 10 with 8 slots shows 8, and a count of 0 or less shows none. Holders beyond n
    // are not hidden here; Clear does that.
    const int32_t shown = std::min(n, SlotCount());
    for (int32_t i = 0; i < shown; ++i) {
        if (engine::Object* holder = Holder(i)) holder->SetActive(true);
    }
}

void UILootboxCardsController::AddItem(const Item& item) {
    Init();
    if (_count >= SlotCount()) {
        // The item is in the storages already; only its card is missing.
        engine::Log::Error("Лимит карточек превашен. Увеличите кол-во Card Parents.", this);
        return;
    }
    // The position is taken before the slot and the card are checked, so a missing one leaves a
    // gap and later items keep their own places.
    const int32_t index = _count++;
    engine::RectTransform* slot = _cardParents[static_cast<size_t>(index)].Get();
    if (!slot) return;
    UILootboxCardFlipable* card = _pool->InstanceCard();
    if (!card) return;
    card->Owner().SetParent(&slot->Owner(), false);
    card->Init(item.Data(), item.Count());
    // The card cannot be pressed until SetCardsClickable allows it.
    card->IsClickable(false);
    // A card that is already listed gets its item replaced instead of a second entry, because
    // ItemOf returns the first match and would find the old item.
    const auto known = std::find_if(cardItems.begin(), cardItems.end(),
                                    [card](const auto& entry) { return entry.first.Get() == card; });
    if (known != cardItems.end())
        known->second = item;
    else
        cardItems.emplace_back(card, item);
    // No running flight is overwritten here: an index comes round again only after Clear, which
    // stops them all.
    _flights[static_cast<size_t>(index)] = StartRoutine(Flight(card, index));
}

// The two easing functions and both end points are fixed when the flight starts, while _speed and
// the blend factors are read anew each frame.
engine::Routine UILootboxCardsController::Flight(engine::Ref<UILootboxCardFlipable> card, int32_t index) {
    const Easing::EaseFunction easeFirst = Easing::Get(easeFirstPass);
    const Easing::EaseFunction easeSecond = Easing::Get(easeSecondPass);
    const engine::Ref<engine::RectTransform> end = _cardParents[static_cast<size_t>(index)];
    // Without a chest to start from, the card flies from its slot: it simply appears there.
    const engine::Ref<engine::RectTransform> start = _cardStart ? _cardStart : end;
    if (engine::Object* holder = Holder(index)) holder->SetActive(true);
    // The slot knows its card from the start of the flight, so GetCard and SetCardsClickable reach
    // it before it lands.
    _cards[static_cast<size_t>(index)] = card;
    float value = 0.0f;
    for (bool first = true;; first = false) {
        // The first pass adds no time, so the card is first placed at progress 0. With _speed 2
        // and frames of 0.125 s each later pass adds 0.25, and the card lands after 0.5 s, which
        // is ShowTime.
        if (!first) value = std::min(value + engine::FrameTime::Current().Delta() * _speed, 1.0f);
        UILootboxCardFlipable* flying = card.Get();
        const engine::RectTransform* from = start.Get();
        const engine::RectTransform* to = end.Get();
        // The references are looked up again after every wait, since the card or either end may be
        // gone by then; the flight then simply ends.
        if (!flying || !from || !to) co_return;
        // The landing bypasses the easing, so the card ends exactly on its slot whatever the
        // curves and factors give at 1.
        if (value >= 1.0f) {
            RestOnSlot(*flying, *to);
            co_return;
        }
        const float a = easeFirst(0.0f, 1.0f, value);
        // The second curve is fed the result of the first, not the raw progress.
        PlaceCard(*flying, *from, *to, a, easeSecond(0.0f, 1.0f, a));
        co_await engine::Wait::NextFrame();
    }
}

void UILootboxCardsController::PlaceCard(UILootboxCardFlipable& card, const engine::RectTransform& start,
                                         const engine::RectTransform& end, float a, float b) {
    // With a 0.5 and b 0.8, a factor of 0.5 gives 0.65, and a factor of 2 gives 1.1, beyond the
    // slot. That is why the blends below are unclamped.
    const auto blend = [a, b](float koef) { return a + (b - a) * koef; };
    const engine::Transform& from = start.GetTransform();
    const engine::Transform& to = end.GetTransform();
    engine::Transform& moved = card.GetTransform();
    moved.SetLocalScale(engine::Vector3::LerpUnclamped(from.LocalScale(), to.LocalScale(), blend(easeScaleKoef)));
    const engine::Vector3 position = engine::Vector3::LerpUnclamped(from.Position(), to.Position(), blend(easePosKoef));
    if (auto* rect = card.GetComponent<engine::RectTransform>())
        rect->SetWorldPosition(position);
    else
        moved.SetPosition(position);
    moved.SetRotation(NlerpUnclamped(from.Rotation(), to.Rotation(), blend(easeRotationKoef)));
}

void UILootboxCardsController::RestOnSlot(UILootboxCardFlipable& card, const engine::RectTransform& end) {
    // Set in the slot's own space, so that no rounding of the world blend is left over.
    engine::Transform& moved = card.GetTransform();
    moved.SetLocalScale(end.GetTransform().LocalScale());
    if (auto* rect = card.GetComponent<engine::RectTransform>())
        rect->SetLocalPosition(engine::Vector3::Zero());
    else
        moved.SetLocalPosition(engine::Vector3::Zero());
    // Zero position and identity rotation mean the slot's own pose only because AddItem made the
    // card a child of the slot.
    moved.SetLocalRotation(engine::Quaternion::Identity());
}

void UILootboxCardsController::SetCardsClickable(bool clickable) {
    for (auto card = _cards.rbegin(); card != _cards.rend(); ++card) {
        if (UILootboxCardFlipable* dealt = card->Get()) dealt->IsClickable(clickable);
    }
}

UILootboxCardFlipable* UILootboxCardsController::GetCard(int32_t index) const {
    // Before Init there are no entries, so every index gives null.
    if (index < 0 || static_cast<size_t>(index) >= _cards.size()) return nullptr;
    return _cards[static_cast<size_t>(index)].Get();
}

engine::Object* UILootboxCardsController::Holder(int32_t index) const {
    // The bound is the authored slot count, not _cards, so that Clear can hide the holders even
    // before Init.
    if (index < 0 || index >= SlotCount()) return nullptr;
    engine::RectTransform* slot = _cardParents[static_cast<size_t>(index)].Get();
    if (!slot) return nullptr;
    engine::Object* parent = slot->Owner().Parent();
    return parent ? parent : &slot->Owner();
}

// ---- flips ----

const Item* UILootboxCardsController::ItemOf(const UILootboxCardFlipable* card) const {
    const auto known = std::find_if(cardItems.begin(), cardItems.end(),
                                    [card](const auto& entry) { return entry.first.Get() == card; });
    // The pointer leads into cardItems and holds only until the next AddItem or Clear.
    return known != cardItems.end() ? &known->second : nullptr;
}

int32_t UILootboxCardsController::CardsLeft() const {
    // Only the cards of this deal: a slot keeps the card of an earlier box until it deals again.
    const size_t dealt = std::min(_cards.size(), static_cast<size_t>(std::max(_count, 0)));
    return static_cast<int32_t>(std::count_if(_cards.begin(), _cards.begin() + static_cast<std::ptrdiff_t>(dealt),
                                              [](const engine::Ref<UILootboxCardFlipable>& card) {
                                                  const UILootboxCardFlipable* dealtCard = card.Get();
                                                  // A card counts as face down while it is clickable,
                                                  // so the result is 0 until SetCardsClickable(true)
                                                  // has run after the deal.
                                                  return dealtCard && dealtCard->Owner().ActiveInHierarchy() &&
                                                         dealtCard->IsClickable();
                                              }));
}

void UILootboxCardsController::UpdateFlipCount(UILootboxCardFlipable* card) {
    // Without a listener the whole flip is skipped, the level message and the simulation included.
    if (OnCardsFlipped.IsAbsent()) return;
    ExtensionsCallbacks::Execute(OnCardsFlipped, card, CardsLeft());
    const Item* item = ItemOf(card);
    if (!item) {
        engine::Log::Error("Unable to find Item for card " + (card ? card->Owner().Name() : std::string("null")), this);
        return;
    }
    // Copied: a listener of the message may deal again and move the entries.
    const Item won = *item;
    // Only seeds are simulated, so for other items the work ends here.
    SimulatedSeedInfo* sim = GetSimulation(won.Data());
    if (!sim) return;
    if (UICardUpgradeMessage* message = UICardUpgradeMessage::instance())
        message->Open(sim->Type.Get(), sim->Level, sim->CurrentProgress, won.Count());
    // Added after the message has read the old state, and also when there is no message window.
    // For a seed at level 2 with progress 3 of 10 and cards of 5 and 4, the first message starts
    // from 3 and the second from 8; then 12 passes 10 and leaves level 3 with progress 2.
    sim->AddExp(won.Count());
}

// ---- the seed simulation ----

UILootboxCardsController::SimulatedSeedInfo* UILootboxCardsController::GetSimulation(const ItemData* seed) {
    if (!simulation || !seed) return nullptr;
    for (auto entry = simulation->rbegin(); entry != simulation->rend(); ++entry) {
        // The pointer is good until the simulation is next rebuilt.
        if (entry->Type.Get() == seed) return &*entry;
    }
    return nullptr;
}

void UILootboxCardsController::CalculateSeedLevels() {
    const auto& won = LootboxController::OpenedLootboxItems();
    // Without an opened box the simulation is made but empty, so lookups find nothing.
    CalculateSeedLevels(won ? *won : std::vector<Item>{});
}

void UILootboxCardsController::CalculateSeedLevels(const std::vector<Item>& items) {
    std::vector<Item> merged;
    // Merging gives a seed won on two cards a single entry, so that the second flip builds on the
    // first. The merged counts are not used: gains arrive flip by flip.
    PlayerItems::AddItemsToListWithoutDuplicates(&items, merged);
    simulation.emplace();
    simulation->reserve(merged.size());
    for (const Item& item : merged) {
        ItemData* data = item.Data();
        // The entry reads the seed's level and progress as the player holds them at this moment,
        // so the time of this call sets the starting point.
        if (UILootboxCard::IsSeed(data)) simulation->emplace_back(data);
    }
}
