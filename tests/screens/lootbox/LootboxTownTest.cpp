/*
 * Plays one long scenario in the whole town: the player gets gems, then twice buys the first
 * catalogue box from the list window, presses its chest, turns the cards over and closes the
 * window. The items LootboxController reports as opened are the reference: the number of cards,
 * the stored balances and the final counters are checked against them. Both passes share one world
 * and one coin total, so the second starts from the state the first left behind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "entities/farms/EntityFarmSettings.h"
#include "player/Item.h"
#include "player/LootboxController.h"
#include "player/LootboxDatabase.h"
#include "screens/cards/UICardUpgradeMessage.h"
#include "screens/hud/ResourceIndicator.h"
#include "screens/lootbox/LootboxesInterface.h"
#include "screens/lootbox/LootboxesOpenedInterface.h"
#include "screens/lootbox/UILootboxCardsController.h"
#include "tests/support/DailyReward.h"
#include "tests/support/TownWorld.h"

namespace {

// The sample town as a player meets it, headless: the small lootbox bought with gems from the list, its chest
// pressed, every card turned over and the window closed, twice. The first box is the premade one (seeds and
// gems), the second a generated one that pays coins.
TEST(LootboxTownTest, BoughtBoxesDealTheirCardsAndClosingSendsTheirCurrenciesToTheCounters) {
    // The daily window would open over the lootbox windows two seconds in: its reward is taken as it opens.
    testsupport::DailyTakenOnOpen dailyTaken;
    testsupport::TownWorld world(11);
    ASSERT_TRUE(world.Start());
    PlayerItems& items = *Player::Current()->Items;
    items.AddItem(Item::GemID(), 100.0, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    for (int i = 0; i < 5; ++i)
        world.Frame();
    const auto counter = [&world](const char* path) {
        engine::Object* object = world.Runtime().Find(path);
        return object ? object->GetComponent<ResourceIndicator>() : nullptr;
    };
    ResourceIndicator* coinCounter = counter("GUI/HUD/Top bar/Coins");
    ResourceIndicator* gemCounter = counter("GUI/HUD/Top bar/Gems");
    ASSERT_NE(coinCounter, nullptr);
    ASSERT_NE(gemCounter, nullptr);
    LootboxesInterface* list = LootboxesInterface::instance();
    LootboxesOpenedInterface* opening = LootboxesOpenedInterface::instance();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(opening, nullptr);
    LootboxItem& small = LootboxDatabase::instance()->LootboxItems()[0];

    double coinsWon = 0.0;
    for (int box = 0; box < 2; ++box) {
        SCOPED_TRACE(box);
        // On the second pass the list is already open, because closing the first box goes back to
        // it.
        if (!list->IsOpened()) {
            ASSERT_TRUE(list->Open());
        }
        world.Frame();
        // Read before the press, which both takes the price and adds the won items. From 100 gems,
        // a price of 30 with 5 gems won would have to leave 75.
        const double gems = items.ItemCount(Item::GemID());
        const double price = small.ItemSource().Count();
        list->_lootboxItems[0]->_lootboxButton->Press();
        world.Frame();
        ASSERT_TRUE(opening->IsOpened());
        EXPECT_FALSE(list->IsOpened());
        // A copy, so that the expectations below keep their items while the window moves on.
        const std::vector<Item> won = *LootboxController::OpenedLootboxItems();
        ASSERT_FALSE(won.empty());
        double wonGems = 0.0;
        for (const Item& item : won) {
            if (item.id() == Item::GemID()) wonGems += item.Count();
            if (item.id() == Item::CoinID()) coinsWon += item.Count();
        }
        EXPECT_EQ(items.ItemCount(Item::GemID()), gems - price + wonGems) << "paid in gems, the won ones added";

        opening->OnPointerDownDelegate();
        UILootboxCardsController& cards = *opening->_cardsController;
        // Running out of the 300 frames is no failure by itself; the card count checked next
        // exposes an unfinished deal.
        for (int i = 0; i < 300 && opening->ctrlAnimation.IsRunning(); ++i)
            world.Frame();
        ASSERT_EQ(cards._count, static_cast<int32_t>(won.size()));
        for (int32_t i = 0; i < cards._count; ++i) {
            engine::PointerEventData press;
            cards.GetCard(i)->OnPointerDown(press);
            world.Frame();
        }
        ASSERT_TRUE(opening->_closeButton->Owner().ActiveSelf());
        ASSERT_TRUE(cards.simulation.has_value());
        // The storages got the seeds when the box opened, while the simulation gained them card by
        // card, so the two agree only after the last flip.
        for (const SimulatedSeedInfo& seed : *cards.simulation)
            EXPECT_EQ(EntityFarmSettings::GetSeedLevel(seed.Type.Get(), -1), seed.Level) << seed.Type->Name();

        opening->_closeButton->Press();
        for (int i = 0; i < 400; ++i) {
            world.Frame();
            // A level-up message can open during the wait, so it is looked for in every frame and
            // closed at once.
            if (UICardUpgradeMessage* message = UICardUpgradeMessage::instance(); message && message->IsOpened())
                message->CloseNow();
        }
        EXPECT_FALSE(LootboxController::LootboxIsOpened());
        EXPECT_TRUE(list->IsOpened());
        EXPECT_EQ(coinCounter->value, items.ItemCount(Item::CoinID())) << "the flights end on the exact count";
        EXPECT_EQ(gemCounter->value, items.ItemCount(Item::GemID()));
    }
    EXPECT_GT(coinsWon, 0.0) << "a generated box pays coins";
}

}  // namespace
