#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Callback.h"
#include "player/Item.h"
#include "screens/cards/UILootboxCardFlipable.h"
#include "screens/lootbox/CardList.h"
#include "screens/lootbox/SimulatedSeedInfo.h"
#include "visuals/Easing.h"

// Deals the won items of an open lootbox as face-down cards that fly from the chest into their slots, counts the
// flips, and keeps the won seeds' levels as they would stand card by card, so that each flipped seed card shows
// its own level-up.
class UILootboxCardsController : public engine::Behaviour {
public:
    using SimulatedSeedInfo = ::SimulatedSeedInfo;
    using CardList = ::CardList;

    // ---- authored ----
    // Where every card starts: the chest.
    engine::Ref<engine::RectTransform> _cardStart;
    // The slots in dealing order, each inside a holder object of its own that is shown while it holds a card.
    std::vector<engine::Ref<engine::RectTransform>> _cardParents;
    // The card template; it carries a UILootboxCardFlipable.
    engine::Ref<engine::Object> _defaultCard;
    // Flight progress per second.
    float _speed = 1.0f;
    Easing::EaseType easeFirstPass = Easing::EaseType::linear;
    Easing::EaseType easeSecondPass = Easing::EaseType::linear;
    // Per channel, 0 follows the first pass alone and 1 the second pass over the first; others blend or overshoot.
    float easePosKoef = 1.0f;
    float easeScaleKoef = 1.0f;
    float easeRotationKoef = 1.0f;

    // ---- state ----
    // The card in each slot, by slot.
    std::vector<engine::Ref<UILootboxCardFlipable>> _cards;
    // The running flight of each slot.
    std::vector<engine::RoutineHandle> _flights;
    // Cards dealt since the last Clear.
    int32_t _count = 0;
    std::optional<CardList> _pool;
    bool wasInit = false;
    // The won item each dealt card shows.
    std::vector<std::pair<engine::Ref<UILootboxCardFlipable>, Item>> cardItems;
    // The won seeds of the open lootbox; none before the first box.
    std::optional<std::vector<SimulatedSeedInfo>> simulation;

    // Every flip: the card and how many dealt cards are still face down.
    Callback<void(UILootboxCardFlipable*, int32_t)> OnCardsFlipped;

    UILootboxCardsController();
    // A template copy takes the authored fields only.
    UILootboxCardsController(const UILootboxCardsController& other);
    ~UILootboxCardsController() override;

    static void Describe(engine::ClassBuilder<UILootboxCardsController>& c);

    // How long one flight takes.
    float ShowTime() const { return 1.0f / _speed; }

    // Makes the slot arrays and the pool once, and names what the dealer lacks.
    void Init();
    // Forgets the dealt cards: holders hidden, cards back in the pool, flights stopped.
    void Clear();
    // Shows the holders of the first n slots.
    void SetCount(int32_t n);
    // Deals the next card for the item; beyond the last slot nothing is dealt.
    void AddItem(const Item& item);
    // Every dealt card, last slot first.
    void SetCardsClickable(bool clickable);
    // The card of a slot; none outside the slots or for a slot without one.
    UILootboxCardFlipable* GetCard(int32_t index) const;
    // The latest entry for the seed; none without one or before the first box.
    SimulatedSeedInfo* GetSimulation(const ItemData* seed);
    // The simulation for the box the lootbox controller has just made.
    void CalculateSeedLevels();
    // The same for the given won items: merged by id, in first-seen order, seeds only.
    void CalculateSeedLevels(const std::vector<Item>& items);
    void UpdateFlipCount(UILootboxCardFlipable* card);

    // The won item a dealt card shows; none for a card this dealer did not deal.
    const Item* ItemOf(const UILootboxCardFlipable* card) const;
    // Dealt cards still face down and shown.
    int32_t CardsLeft() const;
    int32_t SlotCount() const { return static_cast<int32_t>(_cardParents.size()); }
    // The object a slot's holder is: the slot's parent (the slot itself at the root); none for an empty slot.
    engine::Object* Holder(int32_t index) const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // One card's way from the chest to its slot.
    engine::Routine Flight(engine::Ref<UILootboxCardFlipable> card, int32_t index);
    void PlaceCard(UILootboxCardFlipable& card, const engine::RectTransform& start, const engine::RectTransform& end,
                   float a, float b);
    static void RestOnSlot(UILootboxCardFlipable& card, const engine::RectTransform& end);

    Callback<void()>::Token generatedToken_;
    Callback<void(UILootboxCardFlipable*)>::Token flippedToken_;
};
