/*
 * Drives the running town through button presses, letting one frame pass after each press before
 * it reads the result. The two helpers read the screen side: one finds an entry among the list's
 * cells, the other takes the newest visible HUD message. The steps build on one another, so their
 * order matters: the grown town provides the farm upgrade to buy, and the gems are removed before
 * the speed-up is pressed.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "entities/farms/EntityFarmSettings.h"
#include "gui/GUIManager.h"
#include "player/Item.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "screens/hud/UIMessageList.h"
#include "screens/hud/UIMessageListItem.h"
#include "screens/shop/UIBoosterShop.h"
#include "screens/shop/UIBoosterShopItem.h"
#include "tests/support/DailyReward.h"
#include "tests/support/TownWorld.h"

namespace {

// Walks the list from the top and returns the first cell whose upgrade has that name, whatever its
// target. A link without a shop cell gives null from the cast and is passed over, so the result
// may be null.
UIBoosterShopItem* ShownEntryOf(const UIBoosterShop& shop, const std::string& name) {
    for (const PooledScrollPanel::ItemLink& link : shop.BoosterList->Elements()) {
        auto* entry = dynamic_cast<UIBoosterShopItem*>(link.Cell());
        const auto upgrade = entry ? UIBoosterShop::GetUpgrade(entry->Data()) : nullptr;
        if (upgrade && upgrade->UpgradeName == name) return entry;
    }
    return nullptr;
}

// Each active child overwrites the text, so the last one in sibling order wins; with no active
// message the result is empty.
std::string LastMessage() {
    std::string text;
    for (engine::Object* child : UIMessageList::instance()->Items->Owner().Children()) {
        auto* cell = child->GetComponent<UIMessageListItem>();
        if (cell && child->ActiveSelf()) text = cell->Text->GetText();
    }
    return text;
}

// The sample town as a player meets it, headless: the HUD's shop button opens the shop, a farm's coin upgrade is
// bought from its tab, and a speed-up priced in gems the player lacks sends the shop to its bank tab.
TEST(ShopTownTest, ACoinUpgradeRaisesItsFarmAndAGemShortSpeedUpOpensTheBankTab) {
    testsupport::DailyTakenOnOpen dailyTaken;
    testsupport::TownWorld world(5);
    ASSERT_TRUE(world.Start());
    // A dozen more entities than the starting town holds, so that bought farms stand among them.
    world.Grow(static_cast<int>(testsupport::TownWorld::Town().GetEntities().size()) + 12);
    PlayerItems& items = *Player::Current()->Items;
    engine::Object* button = world.Runtime().Find("GUI/HUD/Shop");
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::Button>()->Press();
    world.Frame();
    UIBoosterShop* shop = GUIManager::GetWindow<UIBoosterShop>();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->IsOpened());
    EXPECT_EQ(shop->tabTitle->GetText(), "Best offers");

    dynamic_cast<TabItem*>((*shop->tabs)[1])->myButton->Press();
    world.Frame();
    EXPECT_EQ(shop->tabTitle->GetText(), "Coin upgrades");
    UIBoosterShopItem* entry = ShownEntryOf(*shop, "farm_income");
    ASSERT_NE(entry, nullptr);
    // Held by shared pointer across the purchase, so the price paid can still be read after the
    // next level has gone on sale.
    const auto upgrade = UIBoosterShop::GetUpgrade(entry->Data());
    const auto farm = static_cast<uint16_t>(upgrade->TargetID);
    const int32_t level = EntityFarmSettings::GetUpgradeLevel("farm_income", farm);
    const double coins = items.ItemCount(Item::CoinID());
    entry->Button->Press();
    world.Frame();
    EXPECT_EQ(items.ItemCount(Item::CoinID()), coins - upgrade->Price.Count());
    EXPECT_EQ(EntityFarmSettings::GetUpgradeLevel("farm_income", farm), level + 1);
    EXPECT_EQ(LastMessage(), "Income x<color=#2E9E3A>1</color>!");

    // With no gems left, a price of one gem is already too high.
    items.RemoveItem(Item::GemID(), items.ItemCount(Item::GemID()));
    dynamic_cast<TabItem*>((*shop->tabs)[2])->myButton->Press();
    world.Frame();
    UIBoosterShopItem* speed = ShownEntryOf(*shop, "town_speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_TRUE(speed->Button->Interactable()) << "gem prices never grey out";
    speed->Button->Press();
    world.Frame();
    EXPECT_TRUE(shop->IsOpened());
    EXPECT_EQ(shop->tabTitle->GetText(), "Bank");
    EXPECT_TRUE(shop->tabBank->exActive);
    // The level is still 0, so the press changed the tab without applying the upgrade.
    EXPECT_EQ(EntityFarmSettings::GetUpgradeLevel("town_speed"), 0);
}

}  // namespace
