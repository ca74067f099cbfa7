/*
 * Checks the card dealer by itself, on a chest and six slots built in code. The dealer first
 * simulates the player's seeds for the won items, then flies one card per item from the chest to
 * its slot, and on each flip reports the card and the number left before adding the card's gain to
 * the simulation. The tests therefore follow a fixed order: make the dealer, calculate the seed
 * levels where they matter, deal and land, listen, flip. Pooling, the limit of slots, incomplete
 * set-ups and the path of a flight are tried separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "../cards/CardsFixture.h"
#include "engine/core/Quaternion.h"
#include "engine/log/Log.h"
#include "foundation/DB.h"
#include "player/LootboxController.h"
#include "player/LootboxDatabase.h"
#include "player/LootboxItem.h"
#include "screens/lootbox/UILootboxCardsController.h"
#include "tests/support/InterfaceBox.h"
#include "visuals/Easing.h"

namespace {

using Strings = std::vector<std::string>;
// Compared with whole log lines, so it has to match the dealer's text to the letter.
constexpr const char* kOverLimit = "Лимит карточек превашен. Увеличите кол-во Card Parents.";

// A card dealer over the main scene's interface: a chest at the bottom and six slots in two rows of three, each in a
// holder of its own, with the shipped face-down seed card as the template. Seeds need 4 + 2 L to leave level L.
class UILootboxCardsControllerTest : public CardsFixture {
protected:
    static constexpr int32_t kCoin = 1, kPlank = 7, kSlots = 6;

    UILootboxCardsControllerTest() {
        area = engine::Object::Create("Deal area", &GUIManager::Instance()->Owner());
        auto* rect = area->AddComponent<engine::RectTransform>();
        rect->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
        chest = Centred("Chest", area, {360, 150});
        // Smaller than the slots, so that a flight also grows the card, from 0.4 to 1.
        chest->GetTransform().SetLocalScale({0.4f, 0.4f, 1.0f});
        for (int32_t i = 0; i < kSlots; ++i) {
            // The integer division picks the row: slot 4 lies in column 1 of row 1, at x = 135 +
            // 225 = 360 and y = 1000 - 300 = 700.
            const engine::Vector2 at{135.0f + 225.0f * static_cast<float>(i % 3), 1000.0f - 300.0f * (i / 3)};
            engine::RectTransform* holder = Centred("Holder " + std::to_string(i), area, at);
            // Holders start hidden, so one that shows later was switched on by the dealer.
            holder->Owner().SetActive(false);
            slots.push_back(Centred("Slot", &holder->Owner(), {75, 105}));
        }
        // The last slot leans, so that a flight turns.
        slots.back()->GetTransform().SetLocalEulerAngles({0, 0, 30});
    }
    // The opened box is kept by the controller's static state and would otherwise reach the next
    // test.
    ~UILootboxCardsControllerTest() override { LootboxController::ClearLootbox(); }

    static engine::RectTransform* Centred(const std::string& name, engine::Object* parent, engine::Vector2 at) {
        engine::RectTransform* rect = testsupport::Box(name, parent, at, {150, 210});
        rect->SetPivot({0.5f, 0.5f});
        // Set again after the pivot has moved to the middle, so that `at` is the centre of the
        // box.
        rect->SetAnchoredPosition(at);
        return rect;
    }

    // The dealer as the scene would author it; `configure` changes it before it wakes.
    UILootboxCardsController& MakeDealer(const std::function<void(UILootboxCardsController&)>& configure = {}) {
        engine::Object* object = engine::Object::Create("Cards", area);
        // Kept inactive until the fields and `configure` are done, so that the dealer wakes with
        // its final set-up.
        object->SetActive(false);
        auto* made = object->AddComponent<UILootboxCardsController>();
        made->_cardStart = chest;
        for (engine::RectTransform* slot : slots)
            made->_cardParents.emplace_back(slot);
        made->_defaultCard = loader.Template("templates/gui/cards/seed_card.json");
        if (configure) configure(*made);
        object->SetActive(true);
        dealer = made;
        return *made;
    }

    // Every flip the dealer reports: the card's item id, the cards left, and the seed as the simulation held it
    // before the card (level, progress), which is what the level-up message is handed.
    struct Flip {
        // The id is -1 for a card without an item. Level and progress are -9 when no seed is
        // simulated, which cannot be mistaken for -1, the real level of a locked seed.
        int32_t id;
        int32_t left;
        int32_t level;
        double progress;
        bool operator==(const Flip&) const = default;
    };
    // Needs a dealer, so it comes after MakeDealer. Each call adds another subscription, and two
    // live ones would record every flip twice.
    void Listen() {
        dealer->OnCardsFlipped.Subscribe([this](UILootboxCardFlipable* card, int32_t left) {
            const Item* item = dealer->ItemOf(card);
            // Read inside the event, before the dealer adds this card's gain; a later look would
            // show the level after the card.
            const SimulatedSeedInfo* sim = item ? dealer->GetSimulation(item->Data()) : nullptr;
            flips.push_back({item ? item->id() : -1, left, sim ? sim->Level : -9, sim ? sim->CurrentProgress : -9});
        });
    }

    void Deal(const std::vector<Item>& items) {
        for (const Item& item : items)
            dealer->AddItem(item);
    }
    // Deals, lets every flight land and makes the cards clickable, as the opening sequence does.
    void DealAndLand(const std::vector<Item>& items) {
        dealer->SetCount(static_cast<int32_t>(items.size()));
        Deal(items);
        // 60 frames of 0.02 s are 1.2 s, enough for the flights to end before the cards are made
        // clickable.
        Step(60);
        dealer->SetCardsClickable(true);
    }
    // A finger pressed on the first card and slid over the others: every card flips as the finger enters it, and
    // the level-up message waits while the finger is held.
    void Hold(const std::vector<int32_t>& slotsInOrder) {
        engine::Input::PressAt(CentreOf(dealer->GetCard(slotsInOrder.front())->Owner()));
        Step(1);
        for (size_t i = 1; i < slotsInOrder.size(); ++i) {
            engine::Input::MoveTo(CentreOf(dealer->GetCard(slotsInOrder[i])->Owner()));
            Step(1);
        }
        // Remembered for Lift, which releases the finger where it last was.
        held = CentreOf(dealer->GetCard(slotsInOrder.back())->Owner());
    }
    void Lift() {
        engine::Input::ReleaseAt(held);
        Step(1);
    }
    void Slide(const std::vector<int32_t>& slotsInOrder) {
        Hold(slotsInOrder);
        Lift();
    }

    static Strings Errors(const engine::LogCapture& log) { return log.Errors(); }
    static int Lines(const engine::LogCapture& log, const std::string& text) {
        const Strings errors = log.Errors();
        return static_cast<int>(std::count(errors.begin(), errors.end(), text));
    }
    // Copies the dealer's pool has made of the template.
    size_t CardCopies() const { return dealer->_pool ? dealer->_pool->Cards().size() : 0; }

    engine::Object* area = nullptr;
    engine::RectTransform* chest = nullptr;
    std::vector<engine::RectTransform*> slots;
    UILootboxCardsController* dealer = nullptr;
    std::vector<Flip> flips;
    engine::Vector2 held;
};

TEST_F(UILootboxCardsControllerTest, AddExpMovesAtMostOneLevelEitherWayAndALockedSeedStartsAtLevelZero) {
    struct Case {
        const char* what;
        int32_t level;
        double progress, target, exp;
        bool willChange, changed;
        int32_t levelAfter;
        double progressAfter, targetAfter;
    };
    // A gain carries over: 3 + 2 = 5 of 4 gives level 1 with 1 of 6. It crosses one threshold at
    // most: 11 of 4 gives level 1 with 7 of 6, left above its target. A loss borrows from the
    // level below: 1 - 3 = -2 at level 2 becomes 6 - 2 = 4 at level 1. Reaching exactly 0 at level
    // 0 locks the seed again at -1, yet is not reported as a change.
    const std::vector<Case> cases = {
        {"a gain that crosses", 0, 3, 4, 2, true, true, 1, 1, 6},
        {"a gain that does not", 0, 1, 4, 2, false, false, 0, 3, 4},
        {"a gain past two thresholds", 0, 0, 4, 11, true, true, 1, 7, 6},
        {"a locked seed", -1, 0, 0, 3, true, true, 0, 3, 4},
        {"a loss below 0", 2, 1, 8, -3, true, true, 1, 4, 6},
        {"a loss that stays above 0", 1, 3, 6, -1, false, false, 1, 2, 6},
        {"a loss to 0 at level 0", 0, 2, 4, -2, false, false, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SimulatedSeedInfo sim(Seed(kApple), c.level, c.progress, c.target);
        // Asked before AddExp, which alters the level and progress the answer depends on.
        EXPECT_EQ(sim.WillChangeLevel(c.exp), c.willChange) << c.what;
        EXPECT_EQ(sim.AddExp(c.exp), c.changed) << c.what;
        EXPECT_EQ(sim.Level, c.levelAfter) << c.what;
        EXPECT_DOUBLE_EQ(sim.CurrentProgress, c.progressAfter) << c.what;
        EXPECT_DOUBLE_EQ(sim.TargetProgress, c.targetAfter) << c.what;
    }
}

TEST_F(UILootboxCardsControllerTest, TheSimulationStartsFromThePlayersSeedsAndKeepsEachWonSeedOnceInFirstSeenOrder) {
    SetSeed(kApple, 1, 3);
    SetSeed(kPear, -1, 0);
    UILootboxCardsController& cards = MakeDealer();
    EXPECT_EQ(cards.GetSimulation(Seed(kApple)), nullptr) << "no box yet";

    // Pear comes first and twice, so the result shows both the order of first appearance and the
    // merging. The counts do not matter here: the simulation begins with what the player had
    // before any card.
    cards.CalculateSeedLevels({Item(kPear, 1), Item(kCoin, 100), Item(kApple, 2), Item(kPear, 3), Item(kPlank, 5)});
    ASSERT_TRUE(cards.simulation.has_value());
    ASSERT_EQ(cards.simulation->size(), 2u) << "coins and planks are no seeds";
    const SimulatedSeedInfo& pear = cards.simulation->at(0);
    const SimulatedSeedInfo& apple = cards.simulation->at(1);
    EXPECT_EQ(pear.Type.Get(), Seed(kPear));
    EXPECT_EQ(std::make_tuple(pear.Level, pear.CurrentProgress, pear.TargetProgress), std::make_tuple(-1, 0.0, 0.0));
    EXPECT_EQ(apple.Type.Get(), Seed(kApple));
    EXPECT_EQ(std::make_tuple(apple.Level, apple.CurrentProgress, apple.TargetProgress), std::make_tuple(1, 3.0, 6.0));
    // The same address, not an equal copy: the gains of later cards go into this one entry.
    EXPECT_EQ(cards.GetSimulation(Seed(kApple)), &apple);
    EXPECT_EQ(cards.GetSimulation(Item::Get(kCoin)), nullptr);
}

TEST_F(UILootboxCardsControllerTest,
       OpeningABoxBuildsTheSimulationBeforeTheSeedsReachTheStoragesEvenWithTheWindowHidden) {
    SetSeed(kApple, 0, 1);
    SetSeed(kPear, 0, 2);
    UILootboxCardsController& cards = MakeDealer();
    // Hidden after it woke, so the simulation has to be built without the dealer being active.
    area->SetActive(false);
    LootboxItem* freeBox = &DB::Lootboxes->LootboxItems()[1];
    OwnItems().AddItem(freeBox->ItemTarget()->id, 1.0, nullptr, PlayerItems::ProcessMethod::NoCheck,
                       DisplayType::Hidden);
    ASSERT_TRUE(LootboxController::OpenLootbox(freeBox, true));

    // The expected list is worked out separately from the won items: distinct seeds, in the order
    // they first appear.
    std::vector<int32_t> seeds;
    for (const Item& item : *LootboxController::OpenedLootboxItems()) {
        if (UILootboxCard::IsSeed(item.Data()) && std::find(seeds.begin(), seeds.end(), item.id()) == seeds.end())
            seeds.push_back(item.id());
    }
    ASSERT_FALSE(seeds.empty()) << "the free box gives seeds";
    ASSERT_TRUE(cards.simulation.has_value());
    ASSERT_EQ(cards.simulation->size(), seeds.size());
    for (size_t i = 0; i < seeds.size(); ++i) {
        const SimulatedSeedInfo& sim = cards.simulation->at(i);
        EXPECT_EQ(sim.Type->id, seeds[i]);
        EXPECT_EQ(sim.Level, 0);
        // The storages already include the box's seeds by now, so 1 and 2 can only come from a
        // reading made before they were added.
        EXPECT_EQ(sim.CurrentProgress, seeds[i] == kApple ? 1.0 : 2.0) << "the seeds the player held before the box";
    }
}

TEST_F(UILootboxCardsControllerTest, ThreeCardsOfOneSeedEachSeeTheSeedAsThePreviousCardLeftIt) {
    SetSeed(kApple, 0, 1);
    UILootboxCardsController& cards = MakeDealer();
    // Gains of 1, 2 and 3 on a seed at 1 of 4: the flips see 1, then 2, then level 1 at 0, because
    // 2 + 2 reaches the threshold exactly. The last gain leaves 3 of 6.
    const std::vector<Item> won = {Item(kApple, 1), Item(kApple, 2), Item(kApple, 3)};
    cards.CalculateSeedLevels(won);
    DealAndLand(won);
    Listen();

    // Held down, so the message stays queued and can be examined before it opens.
    Hold({0, 1, 2});
    const std::vector<Flip> expected = {{kApple, 2, 0, 1}, {kApple, 1, 0, 2}, {kApple, 0, 1, 0}};
    EXPECT_EQ(flips, expected) << "1 + 1 stays at level 0, + 2 reaches 4 and starts level 1 from 0";
    const SimulatedSeedInfo* apple = cards.GetSimulation(Seed(kApple));
    EXPECT_EQ(std::make_tuple(apple->Level, apple->CurrentProgress, apple->TargetProgress),
              std::make_tuple(1, 3.0, 6.0));
    ASSERT_EQ(Message().queue.size(), 1u) << "the message merges one seed's gains";
    // The merged entry keeps the state before the first card, level 0 with 1, and adds up the
    // gains: 1 + 2 + 3 = 6.
    EXPECT_EQ(Message().queue[0].Level, 0);
    EXPECT_EQ(Message().queue[0].CurrentExp, 1.0);
    EXPECT_EQ(Message().queue[0].AddExp, 6.0);
    Lift();
}

TEST_F(UILootboxCardsControllerTest, TheFirstCardOfANewSeedReachesTheMessageAsAnUnlockAndMakesTheSeedLevelZero) {
    SetSeed(kPear, -1, 0);
    UILootboxCardsController& cards = MakeDealer();
    cards.CalculateSeedLevels({Item(kPear, 2)});
    DealAndLand({Item(kPear, 2)});
    Listen();

    Hold({0});
    // Reported while still locked, at level -1; the simulation moves to level 0 with 2 only
    // afterwards.
    EXPECT_EQ(flips, std::vector<Flip>({{kPear, 0, -1, 0}}));
    ASSERT_EQ(Message().queue.size(), 1u);
    EXPECT_TRUE(Message().queue[0].ForceShow) << "a level of -1 is the unlock";
    EXPECT_EQ(Message().queue[0].AddExp, 2.0);
    const SimulatedSeedInfo* pear = cards.GetSimulation(Seed(kPear));
    EXPECT_EQ(std::make_tuple(pear->Level, pear->CurrentProgress), std::make_tuple(0, 2.0));
    Lift();
}

TEST_F(UILootboxCardsControllerTest, EightItemsOverSixSlotsWriteTheLimitTwiceDealSixCardsAndTheSixthFlipLeavesNone) {
    UILootboxCardsController& cards = MakeDealer();
    const double planksBefore = Owned(kPlank);
    engine::LogCapture log;
    std::vector<Item> won;
    // The counts run from 10 to 17, so a card's count tells which item it got: slot i must hold 10
    // + i.
    for (int i = 0; i < 8; ++i)
        won.emplace_back(i % 2 ? kPlank : kCoin, 10 + i);
    DealAndLand(won);
    EXPECT_EQ(Lines(log, kOverLimit), 2);
    EXPECT_EQ(Errors(log).size(), 2u) << testing::PrintToString(Errors(log));
    EXPECT_EQ(CardCopies(), 6u);
    for (int32_t i = 0; i < kSlots; ++i) {
        ASSERT_NE(cards.GetCard(i), nullptr) << i;
        EXPECT_EQ(cards.ItemOf(cards.GetCard(i))->Count(), 10 + i);
        EXPECT_TRUE(cards.Holder(i)->ActiveSelf()) << i;
    }
    EXPECT_EQ(cards.GetCard(6), nullptr) << "an undealt item has no card to fly from";
    EXPECT_EQ(cards.GetCard(-1), nullptr);
    EXPECT_EQ(Owned(kPlank), planksBefore) << "dealing only shows what the box already gave";

    Listen();
    // Flipped from the last slot to the first, so the number left has to come from the flips made
    // and not from the slot's place.
    Slide({5, 4, 3, 2, 1, 0});
    ASSERT_EQ(flips.size(), 6u);
    for (size_t i = 0; i < flips.size(); ++i)
        EXPECT_EQ(flips[i].left, 5 - static_cast<int32_t>(i)) << i;
    EXPECT_EQ(Lines(log, kOverLimit), 2) << "flips write nothing";
}

TEST_F(UILootboxCardsControllerTest, ADealerWithoutTemplateStartOrSlotSaysSoOnceAndDealsNoCard) {
    engine::LogCapture log;
    UILootboxCardsController& cards = MakeDealer([](UILootboxCardsController& c) {
        c._defaultCard = nullptr;
        c._cardStart = nullptr;
        c._cardParents[2] = nullptr;
    });
    EXPECT_TRUE(Errors(log).empty()) << "nothing is said before the first deal";
    Deal({Item(kPlank, 1), Item(kPlank, 2)});
    // Two items are dealt, yet each line appears once. The third slot is named although neither
    // item would have reached it, so the set-up is checked as a whole at the first deal.
    EXPECT_EQ(Errors(log), Strings({"The card dealer Cards has no card template with a UILootboxCardFlipable",
                                    "Отсутствует _cardStart", "Отсутствует _cardParents[2]"}));
    EXPECT_EQ(cards.GetCard(0), nullptr);
    EXPECT_EQ(cards.GetCard(1), nullptr);
    EXPECT_EQ(CardCopies(), 0u);
    EXPECT_EQ(cards.CardsLeft(), 0);
}

TEST_F(UILootboxCardsControllerTest, AFlightWithoutAChestAndAnEmptySlotStillLandTheOtherCards) {
    engine::LogCapture log;
    UILootboxCardsController& cards = MakeDealer([](UILootboxCardsController& c) {
        c._cardStart = nullptr;
        c._cardParents[1] = nullptr;
    });
    // The empty slot uses up its item: the second gets no card, and the third does not move into
    // its place.
    Deal({Item(kPlank, 1), Item(kPlank, 2), Item(kPlank, 3)});
    Step(60);
    ASSERT_NE(cards.GetCard(0), nullptr);
    EXPECT_EQ(cards.GetCard(1), nullptr) << "no slot, no card";
    ASSERT_NE(cards.GetCard(2), nullptr) << "the third item keeps the third slot";
    EXPECT_EQ(cards.GetCard(2)->GetTransform().Position(), slots[2]->GetTransform().Position());
    EXPECT_EQ(Errors(log), Strings({"Отсутствует _cardStart", "Отсутствует _cardParents[1]"}));
}

TEST_F(UILootboxCardsControllerTest, AKoefOfZeroFollowsTheFirstPassAloneAndTheCardEndsExactlyOnItsSlot) {
    UILootboxCardsController& cards = MakeDealer([](UILootboxCardsController& c) {
        // A second pass that differs from the first, so any share of it in position or scale would
        // show while both koefs are 0.
        c.easeSecondPass = Easing::EaseType::easeInQuad;
        c.easePosKoef = 0.0f;
        c.easeScaleKoef = 0.0f;
        c._speed = 1.25f;
    });
    // The flight time is the inverse of the speed: 1 / 1.25 = 0.8 s.
    EXPECT_FLOAT_EQ(cards.ShowTime(), 0.8f);
    const int32_t last = kSlots - 1;
    // Fills the straight slots first, so that the card under test goes to the leaning one and has
    // to turn.
    for (int32_t i = 0; i < last; ++i)
        cards.AddItem(Item(kPlank, 1));
    cards.AddItem(Item(kPlank, 6));
    UILootboxCardFlipable& card = *cards.GetCard(last);
    // The card's own clips pop its scale; only the flight is watched here.
    card.Animation()->SetEnabled(false);
    const engine::Transform& from = chest->GetTransform();
    const engine::Transform& to = slots[last]->GetTransform();
    EXPECT_TRUE(cards.Holder(last)->ActiveSelf()) << "the holder shows as the card leaves";
    EXPECT_EQ(card.Owner().Parent(), &slots[last]->Owner());
    EXPECT_FALSE(card.IsClickable());

    const float way = (to.Position() - from.Position()).Magnitude();
    // The position error is divided by the length of the way, so the tolerance is a share of the
    // flight. At value 0.4 the scale is 0.4 + 0.6 * 0.4 = 0.64. The turn follows the second pass,
    // 0.4 * 0.4 = 0.16, or about 4.8 of the 30 degrees.
    const auto expectAt = [&](float value, const char* when) {
        const engine::Vector3 at = engine::Vector3::LerpUnclamped(from.Position(), to.Position(), value);
        EXPECT_NEAR((card.GetTransform().Position() - at).Magnitude() / way, 0.0f, 1e-4f) << when;
        EXPECT_NEAR(card.GetTransform().LocalScale().x, 0.4f + 0.6f * value, 1e-4f) << when;
        const float turned = Easing::easeInQuad(0.0f, 1.0f, value);
        EXPECT_NEAR(engine::Quaternion::Angle(card.GetTransform().Rotation(),
                                              engine::Quaternion::Lerp(from.Rotation(), to.Rotation(), turned)),
                    0.0f, 0.1f)
            << when;
    };
    expectAt(0.0f, "the first step is not advanced");
    // 16 frames of 0.02 s are 0.32 s, and 0.32 / 0.8 = 0.4 of the way.
    Step(16);
    expectAt(0.4f, "after 0.32 s");
    Step(16);
    expectAt(0.8f, "after 0.64 s");
    Step(7);
    EXPECT_TRUE(cards._flights[last].IsRunning()) << "0.78 s of a 0.8 s flight";
    // Now 41 frames, 0.82 s, just past the end of the flight.
    Step(2);
    EXPECT_FALSE(cards._flights[last].IsRunning());
    // Compared exactly, without a tolerance: the end must be the slot's own placement, not an
    // interpolated value close to it.
    EXPECT_EQ(card.GetTransform().Position(), to.Position());
    EXPECT_EQ(card.GetTransform().Rotation(), to.Rotation());
    EXPECT_EQ(card.GetTransform().LocalScale(), to.LocalScale());
}

TEST_F(UILootboxCardsControllerTest, ClearHidesAndStopsEverythingAndTheNextBoxReusesTheSameCards) {
    UILootboxCardsController& cards = MakeDealer();
    cards.Clear();
    EXPECT_FALSE(cards.wasInit) << "a clear before the first deal makes nothing";
    cards.SetCount(9);
    for (int32_t i = 0; i < kSlots; ++i)
        EXPECT_TRUE(cards.Holder(i)->ActiveSelf()) << "more than the slots shows them all";
    Deal({Item(kPlank, 1), Item(kPlank, 2), Item(kPlank, 3)});
    // Five frames are 0.1 s, so the clear below meets cards still in the air.
    Step(5);
    std::vector<UILootboxCardFlipable*> first = {cards.GetCard(0), cards.GetCard(1), cards.GetCard(2)};
    ASSERT_TRUE(cards._flights[2].IsRunning());

    cards.Clear();
    EXPECT_FALSE(cards._flights[2].IsRunning());
    EXPECT_TRUE(cards._flights[2].Empty());
    EXPECT_EQ(cards.ItemOf(first[0]), nullptr);
    for (int32_t i = 0; i < kSlots; ++i)
        EXPECT_FALSE(cards.Holder(i)->ActiveSelf()) << i;
    for (UILootboxCardFlipable* card : first)
        EXPECT_FALSE(card->Owner().ActiveSelf());

    cards.SetCount(2);
    EXPECT_TRUE(cards.Holder(1)->ActiveSelf());
    EXPECT_FALSE(cards.Holder(2)->ActiveSelf());
    // Other items than before, so a card that kept its old binding would show the wrong id.
    Deal({Item(kCoin, 5), Item(kCoin, 6)});
    EXPECT_EQ(cards.GetCard(0), first[0]);
    EXPECT_EQ(cards.GetCard(1), first[1]);
    EXPECT_TRUE(first[0]->Owner().ActiveSelf());
    EXPECT_FALSE(first[2]->Owner().ActiveSelf()) << "a card of the earlier box stays in the pool";
    // Three copies from the first box cover the two cards of the second, so the pool does not
    // grow.
    EXPECT_EQ(CardCopies(), 3u);
    EXPECT_EQ(cards.ItemOf(first[1])->id(), kCoin);
}

TEST_F(UILootboxCardsControllerTest, APoolCopiesItsTemplateAtTheSceneRootOnlyForANewPlaceAndWithoutOneDealsNothing) {
    auto* original = loader.Template("templates/gui/cards/seed_card.json")->GetComponent<UILootboxCardFlipable>();
    CardList pool(original, 4);
    UILootboxCardFlipable* a = pool.InstanceCard();
    UILootboxCardFlipable* b = pool.InstanceCard();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Owner().Parent(), nullptr);
    EXPECT_EQ(a->Owner().Name(), original->Owner().Name());
    EXPECT_TRUE(a->Owner().ActiveSelf());
    pool.Clear();
    EXPECT_FALSE(a->Owner().ActiveSelf());
    EXPECT_FALSE(b->Owner().ActiveSelf());
    // After a clear the copies are handed out again from the first, in their old order.
    EXPECT_EQ(pool.InstanceCard(), a);
    EXPECT_EQ(pool.Cards().size(), 2u);

    CardList none(nullptr);
    EXPECT_EQ(none.InstanceCard(), nullptr);
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(UILootboxCardsControllerTest, AFlipIsCountedOnlyWhileSomeoneListensAndACardOfAnotherDealerIsNamed) {
    UILootboxCardsController& cards = MakeDealer();
    DealAndLand({Item(kPlank, 1), Item(kPlank, 2)});
    // Copied past the dealer's pool, so the dealer has no item for this card.
    engine::Object* stranger =
        engine::Object::Instantiate(*loader.Template("templates/gui/cards/seed_card.json"), area);
    stranger->SetName("Stray card");
    stranger->SetActive(true);
    auto* strayCard = stranger->GetComponent<UILootboxCardFlipable>();
    // Moved away from the slots, so that the tap meets this card and no dealt one.
    strayCard->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -500});

    engine::LogCapture log;
    Slide({0});
    EXPECT_TRUE(Errors(log).empty()) << "nobody listens";
    Listen();
    Tap(*stranger);
    EXPECT_EQ(Errors(log), Strings({"Unable to find Item for card Stray card"}));
    // No item gives -1, and no simulated seed gives -9 twice. Of the two dealt cards the first was
    // turned before, which leaves 1.
    EXPECT_EQ(flips, std::vector<Flip>({{-1, 1, -9, -9}})) << "the dealt card still face down is left";

    // Removes the first listener, so that a recorded flip could only come through the new
    // subscription, made while the dealer is hidden.
    cards.OnCardsFlipped.Clear();
    cards.Owner().SetActive(false);
    Listen();
    Slide({1});
    EXPECT_EQ(flips.size(), 1u) << "a hidden dealer hears no flips";
}

}  // namespace
