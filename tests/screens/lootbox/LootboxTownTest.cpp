#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "entities/farms/EntityFarmSettings.h"
#include "player/Item.h"
#include "player/LootboxController.h"
#include "player/LootboxDatabase.h"
#include "screens/hud/ResourceIndicator.h"
#include "screens/lootbox/LootboxesInterface.h"
#include "screens/lootbox/LootboxesOpenedInterface.h"
#include "screens/lootbox/UILootboxCardsController.h"
#include "tests/support/TownWorld.h"

namespace {

// The sample town as a player meets it, headless: the small lootbox bought with gems from the list, its chest
// pressed, every card turned over and the window closed.
TEST(LootboxTownTest, ABoughtBoxDealsItsCardsAndClosingSendsItsCoinsToTheCoinCounter) {
    testsupport::TownWorld world(11);
    ASSERT_TRUE(world.Start());
    PlayerItems& items = *Player::Current()->Items;
    items.AddItem(Item::GemID(), 100.0, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    for (int i = 0; i < 5; ++i)
        world.Frame();
    engine::Object* coinObject = world.Runtime().Find("GUI/HUD/Top bar/Coins");
    ASSERT_NE(coinObject, nullptr);
    auto* coinCounter = coinObject->GetComponent<ResourceIndicator>();
    ASSERT_NE(coinCounter, nullptr);

    LootboxesInterface* list = LootboxesInterface::instance();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->Open());
    world.Frame();
    LootboxItem& small = LootboxDatabase::instance()->LootboxItems()[0];
    const double gems = items.ItemCount(Item::GemID());
    const double price = small.ItemSource().Count();
    list->_lootboxItems[0]->_lootboxButton->Press();
    world.Frame();

    LootboxesOpenedInterface* opening = LootboxesOpenedInterface::instance();
    ASSERT_TRUE(opening->IsOpened());
    EXPECT_FALSE(list->IsOpened());
    EXPECT_EQ(items.ItemCount(Item::GemID()), gems - price);
    const std::vector<Item> won = *LootboxController::OpenedLootboxItems();
    ASSERT_FALSE(won.empty());
    const double coinsAfterOpen = items.ItemCount(Item::CoinID());

    opening->OnPointerDownDelegate();
    UILootboxCardsController& cards = *opening->_cardsController;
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
    for (const SimulatedSeedInfo& seed : *cards.simulation)
        EXPECT_EQ(EntityFarmSettings::GetSeedLevel(seed.Type.Get(), -1), seed.Level) << seed.Type->Name();

    opening->_closeButton->Press();
    for (int i = 0; i < 400; ++i)
        world.Frame();
    EXPECT_FALSE(LootboxController::LootboxIsOpened());
    EXPECT_TRUE(list->IsOpened());
    EXPECT_EQ(items.ItemCount(Item::CoinID()), coinsAfterOpen) << "the coins were added when the box opened";
    EXPECT_EQ(coinCounter->value, coinsAfterOpen) << "the flight ends on the exact count";
}

}  // namespace
