/*
 * Plays the trade of farms for candies from end to end in the main town. Farms are bought, seeded
 * and stocked, then picked through their buttons while the shared farm view mode is Market; the
 * harvest pays their stores as candies and resets the farms. Picking depends on the mode, which is
 * why the tests set it, directly or through the market's window, before pressing a farm. Payments
 * are recorded from the inventory's event, so a test can check their amount, source and display as
 * well as the balance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../entities/FarmFixture.h"
#include "engine/core/Runtime.h"
#include "entities/buildings/EntityMarket.h"
#include "entities/components/ComponentMapObjectData.h"
#include "gui/GUIManager.h"
#include "gui/controls/HoldButton.h"
#include "player/DisplayType.h"
#include "screens/drop/DropAnimator.h"
#include "screens/hud/UIFarmModeButton.h"
#include "screens/shop/UIMarket.h"
#include "scripting/stages/TutorialActonVisibility.h"
#include "scripting/tutorial/DynamicTarget.h"
#include "world/EntityView.h"

namespace {

using Mode = EntityFarmView::Mode;

// The starting town of the main scene, played as a player would through the farm views: its market (placement 37,
// the variant without a harvest quest) trades the farms picked in the market mode for candies.
class MarketHarvestTownTest : public FarmFixture {
protected:
    // One candy payment as the inventory event reported it.
    struct Paid {
        int32_t id;
        double count;
        engine::Object* source;
        DisplayType display;
    };

    MarketHarvestTownTest() : FarmFixture(Town::Main) {
        // These lists are shared by the whole program, so entries from an earlier test would be
        // counted in this one.
        DropAnimator::Clear();
        TutorialActonVisibility::Clear();
        OwnItems().ItemUpdatedEventEnd.Subscribe(
            [this](int32_t id, double count, engine::Object* source, DisplayType display, bool) {
                if (id == kCandy) paid.push_back({id, count, source, display});
            });
    }
    ~MarketHarvestTownTest() override {
        // The mode is static and would carry over to the next test. It is put back while the town
        // still exists, since this body runs before the base destructor.
        EntityFarmView::CurrentMode(Mode::Normal);
        DropAnimator::Clear();
        TutorialActonVisibility::Clear();
    }

    // Looks only at the first entity of that name, and gives null when there is none or when it is
    // not a farm.
    EntityFarm* Farm(const char* name) {
        for (const auto& entity : Own().GetEntities(Named(name)))
            return dynamic_cast<EntityFarm*>(entity.Get());
        return nullptr;
    }
    // A bought farm of the town, seeded, with `coins` waiting in its store.
    EntityFarm* Stored(const char* name, double coins) {
        EntityFarm* farm = Farm(name);
        EXPECT_NE(farm, nullptr) << name;
        if (!farm) return nullptr;
        EXPECT_TRUE(farm->Buy()) << name;
        // Takes the first product's recipe, so the farm must have at least one. The recipe sets it
        // growing, and the income added next is what the market trades.
        farm->SetRecipe(farm->ItemsProduced.front().Production);
        farm->AddIncome(coins);
        return farm;
    }
    // A failed ASSERT leaves only this helper, so the calling test carries on after it.
    static void Press(EntityFarm* farm) {
        EntityView* view = farm->ViewObject.Get();
        auto* part = view ? view->Owner().GetComponentInChildren<EntityFarmView>(true) : nullptr;
        ASSERT_NE(part, nullptr);
        ASSERT_NE(part->UpgradeButton.Get(), nullptr);
        part->UpgradeButton->onClick.Invoke();
    }

    // A tap on the market as the map hands it on.
    static void TapOnMarket() {
        EntityMarket* market = EntityMarket::Instance();
        ComponentMapObjectData* data = market ? market->GetData<ComponentMapObjectData>() : nullptr;
        ASSERT_NE(data, nullptr);
        data->OnObjectSelect();
    }

    std::vector<Paid> paid;
};

TEST_F(MarketHarvestTownTest, TwoFarmsPressedInTheMarketModeBecomeCandiesDroppedFromTheTrunk) {
    EntityMarket* market = EntityMarket::Instance();
    ASSERT_NE(market, nullptr);
    EXPECT_EQ(market->ID(), 37);
    EXPECT_EQ(market->HarvestQuest, -1);
    EXPECT_EQ(market->lootboxType, 8);
    const auto* trunks = DynamicTarget::Find("trunk");
    ASSERT_TRUE(trunks && !trunks->empty() && trunks->front());
    engine::Object* trunk = &trunks->front()->Owner();

    EntityFarm* apple = Stored("farm_apple", 1250);
    EntityFarm* orchard = Stored("farm_orchard", 300);
    ASSERT_TRUE(apple && orchard);
    // Raised from 1 to 3 so that the fall back to level 1 after the harvest can be seen.
    ASSERT_TRUE(apple->LevelUp(false, 2));
    ASSERT_EQ(apple->Level(), 3);
    Frames(2);
    ASSERT_NE(market->ViewObject.Get(), nullptr) << "two farms grow, the market shows";

    EntityFarmView::CurrentMode(Mode::Market);
    Press(apple);
    Press(orchard);
    EXPECT_TRUE(EntityMarket::InFarmsList(apple));
    EXPECT_TRUE(EntityMarket::InFarmsList(orchard));
    // The sum is 1250 + 300. Each press also started one flight that carries its own farm's
    // amount.
    EXPECT_EQ(market->StarsCount(), 1550.0);
    ASSERT_EQ(DropAnimator::Flights().size(), 2u);
    EXPECT_EQ(DropAnimator::Flights()[0].count, 1250);
    EXPECT_EQ(DropAnimator::Flights()[1].count, 300);
    EXPECT_EQ(DropAnimator::Flights()[1].farm.Get(), nullptr) << "both fly to the counter";

    // Read after the farms are stocked, so the difference is the harvest alone.
    const double before = Owned(kCandy);
    market->StartHarvest();
    EXPECT_EQ(Owned(kCandy), before + 1550.0);
    // Both farms are paid in one event with the full sum, not in one event each.
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].count, 1550.0);
    EXPECT_EQ(paid[0].source, trunk);
    EXPECT_EQ(paid[0].display, DisplayType::Drop);
    EXPECT_FALSE(market->HaveReward());
    for (EntityFarm* farm : {apple, orchard}) {
        EXPECT_EQ(farm->Production(), nullptr);
        EXPECT_EQ(farm->Level(), 1);
    }

    // Leaving the market mode is what empties the list of picked farms.
    EntityFarmView::CurrentMode(Mode::Normal);
    EXPECT_TRUE(market->Farms().empty());
    EXPECT_FALSE(EntityMarket::InFarmsList(apple));
    EXPECT_FALSE(EntityMarket::InFarmsList(orchard));
    EXPECT_EQ(market->StarsCount(), 0.0);
}

// The market's tap opens its window; its send button lets the player pick the farms, and the HUD's market button
// harvests them.
TEST_F(MarketHarvestTownTest, TheMarketsTapOpensItsWindowWhoseSendLetsThePlayerPickTheFarmsAndAPendingRewardComesInstead) {
    EntityMarket* market = EntityMarket::Instance();
    ASSERT_NE(market, nullptr);
    UIMarket* window = GUIManager::GetWindow<UIMarket>();
    ASSERT_NE(window, nullptr);
    EntityFarm* apple = Stored("farm_apple", 500);
    ASSERT_NE(apple, nullptr);

    // The tap opens the window but leaves the mode normal; it is the send button that closes the
    // window and starts the picking.
    TapOnMarket();
    ASSERT_TRUE(window->IsOpened());
    EXPECT_EQ(EntityFarmView::CurrentMode(), Mode::Normal);
    window->sendButton->OnClick().Invoke();
    EXPECT_FALSE(window->IsOpened());
    EXPECT_EQ(EntityFarmView::CurrentMode(), Mode::Market);

    const double before = Owned(kCandy);
    Press(apple);
    engine::Object* farmMode = engine::Runtime::Current().Find("GUI/HUD/Farm Mode");
    auto* hud = farmMode ? farmMode->GetComponent<UIFarmModeButton>() : nullptr;
    ASSERT_NE(hud, nullptr);
    // This one call harvests the picked farm for its 500 and ends the market mode, so the test
    // need not reset it.
    hud->GetStars();
    EXPECT_EQ(EntityFarmView::CurrentMode(), Mode::Normal);
    EXPECT_EQ(Owned(kCandy), before + 500.0);
    EXPECT_EQ(apple->Production(), nullptr);
    Frames(10);

    // A reward left pending (its quest began in an earlier run) is handed over, and the window stays closed.
    market->success_currencyGainedStored = 7;
    // The tap pays the stored 7 at once, which puts the balance 500 + 7 above the start.
    TapOnMarket();
    EXPECT_FALSE(market->HaveReward());
    EXPECT_EQ(Owned(kCandy), before + 507.0);
    EXPECT_FALSE(window->IsOpened());
    EXPECT_EQ(EntityFarmView::CurrentMode(), Mode::Normal);
}

}  // namespace
