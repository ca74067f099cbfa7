#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "entities/EntitiesController.h"
#include "gui/GUIManager.h"
#include "screens/shop/UIBoosterShop.h"
#include "screens/shop/UIBoosterShopItem.h"
#include "tests/sdl/MainSceneShot.h"
#include "tests/support/DailyReward.h"

namespace {

// The shop's coin-upgrade tab over the starting town with its two farms bought and seeded, at level 2 with
// coins for the cheapest upgrade only: that one for its price, the next one for a video, the rest greyed.
class GoldenBoosterShopTest : public MainSceneShot {
protected:
    testsupport::DailyTakenOnOpen dailyTaken;
};

TEST_F(GoldenBoosterShopTest, TheCoinTabShowsAPricedAVideoAndGreyedEntries) {
    for (uint16_t id : {29, 33}) {
        auto* farm = dynamic_cast<EntityFarm*>(Player::Current()->Entities->GetEntityByID(id));
        ASSERT_NE(farm, nullptr);
        OwnItems().AddItem(Item::CoinID(), farm->Price(), nullptr, PlayerItems::ProcessMethod::NoCheck);
        ASSERT_TRUE(farm->Buy());
        farm->SetRecipe(farm->ItemsProduced.front().Production);
    }
    OwnItems().AddItem(Item::ExperienceID(), 150, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    // The daily reward is taken two seconds in; the coins are counted out after it.
    Settle(150);
    EntityFarmSettings::Offers offers = rules->ListAvailableUpgrades(1);
    std::vector<double> coinPrices;
    for (const auto& offer : offers)
        if (offer->Price.id() == Item::CoinID()) coinPrices.push_back(offer->Price.Count());
    ASSERT_EQ(coinPrices.size(), 3u);
    ASSERT_LT(coinPrices[0], coinPrices[1]);
    OwnItems().RemoveItem(Item::CoinID(), Owned(Item::CoinID()), nullptr, DisplayType::Hidden);
    OwnItems().AddItem(Item::CoinID(), coinPrices[0], nullptr, PlayerItems::ProcessMethod::NoCheck,
                       DisplayType::Hidden);

    UIBoosterShop* shop = GUIManager::GetWindow<UIBoosterShop>();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->Open());
    shop->SelectCategory(1);
    Settle(30);
    std::vector<int32_t> looks;
    std::vector<bool> pressable;
    for (const PooledScrollPanel::ItemLink& link : shop->BoosterList->Elements()) {
        auto* entry = dynamic_cast<UIBoosterShopItem*>(link.Cell());
        ASSERT_NE(entry, nullptr);
        looks.push_back(entry->Modes->Mode());
        pressable.push_back(entry->Button->Interactable());
    }
    EXPECT_EQ(looks, (std::vector<int32_t>{0, 2, 0}));
    EXPECT_EQ(pressable, (std::vector<bool>{true, true, false}));
    ExpectPicture(TOWN_FIXTURES_DIR "/render/golden_booster_shop.png", "golden_booster_shop");
}

}  // namespace
