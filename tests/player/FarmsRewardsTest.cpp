/*
 * These tests build farms with a given income and stored coins and ask static queries about the
 * whole set. The queries share static lists: some refresh the list of farms and leave their
 * filtered result behind, and the stored total then sums whatever is in it, so the order of calls
 * matters. Candies depend on a market's formula as well as on the farm.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../entities/FarmFixture.h"
#include "player/FarmsRewards.h"

namespace {

class FarmsRewardsTest : public FarmFixture {
protected:
    // The lists are static and outlive a test, so they are emptied before the first farm is made
    // and again at the end.
    FarmsRewardsTest() { FarmsRewards::farms.clear(); }
    ~FarmsRewardsTest() override {
        FarmsRewards::farms.clear();
        FarmsRewards::noCandiesFarms.clear();
    }
};

TEST_F(FarmsRewardsTest, WithoutFarmsEveryQueryGivesNothing) {
    EXPECT_EQ(FarmsRewards::MaxCoinIncome(), 0);
    EXPECT_EQ(FarmsRewards::MinCoinIncome(), 0);
    EXPECT_EQ(FarmsRewards::MinStarIncome(), 0);
    EXPECT_EQ(FarmsRewards::ActiveFarmsCount(), 0);
    EXPECT_TRUE(FarmsRewards::SortStar(true).empty());
    EXPECT_EQ(FarmsRewards::TotalIncome(), 0);
    EXPECT_FLOAT_EQ(FarmsRewards::Percent(50, 10), 5);
}

TEST_F(FarmsRewardsTest, TheIncomeQueriesTakeTheBestAndTheWeakestFarmButAtLeastOne) {
    OwnItems().AddItem(kCoin, 1000);
    Earning(0.4, 0);
    // The floor of 1 holds for the minimum alone: 0.4 is raised to 1 here, while the maximum below
    // stays 0.4.
    EXPECT_EQ(FarmsRewards::MinCoinIncome(), 1);
    EXPECT_DOUBLE_EQ(FarmsRewards::MaxCoinIncome(), 0.4);
    Earning(25, 0);
    Earning(3, 0);
    EXPECT_DOUBLE_EQ(FarmsRewards::MaxCoinIncome(), 25);
    EXPECT_EQ(FarmsRewards::MinCoinIncome(), 1);
}

TEST_F(FarmsRewardsTest, TheStoredTotalCoversWhatTheLastQueryLeftInTheList) {
    Earning(10, 30);
    EntityFarm* forSale = NewFarm();
    forSale->CoinsStored = 50;
    // This call leaves only the earning farm in the list, so the total is 30; the full refresh
    // further down brings the other back, giving 30 + 50 = 80.
    EXPECT_EQ(FarmsRewards::ActiveFarmsCount(), 1);
    EXPECT_EQ(FarmsRewards::TotalIncome(), 30) << "the farm without a seed is left out";
    FarmsRewards::UpdateFarmsList();
    EXPECT_EQ(FarmsRewards::TotalIncome(), 80);
    forSale->Destroy(false, true);
    Frames(1);
    EXPECT_EQ(FarmsRewards::TotalIncome(), 30) << "a farm that went since is not counted";
}

TEST_F(FarmsRewardsTest, AForcedSortTopsUpTwoCandyLessFarmsWhenAtMostOneGivesCandies) {
    OwnItems().AddItem(kCoin, 1000);
    NewMarket("C / 100");
    EntityFarm* rich = Earning(10, 250);
    EntityFarm* empty = Earning(10, 0);
    EntityFarm* poor = Earning(10, 40);
    EntityFarm* last = Earning(10, 0);
    std::vector<EntityFarmView::Mode> forced;
    const auto token =
        EntityFarmView::OnModeChanged.Subscribe([&](EntityFarmView::Mode mode) { forced.push_back(mode); });
    int coinEvents = 0;
    for (EntityFarm* farm : {rich, empty, poor, last})
        farm->OnCoinsAdded.Subscribe([&](double) { ++coinEvents; });

    // The formula turns 250 stored coins into 2.5 candies. The 40 coins of the poor farm give only
    // 0.4, so it counts as candy-less along with the two empty ones.
    EXPECT_DOUBLE_EQ(FarmsRewards::MinStarIncome(), 2.5);
    EXPECT_EQ(FarmsRewards::SortStar(false), (std::vector<EntityFarm*>{rich}));
    EXPECT_TRUE(forced.empty());
    EXPECT_EQ(FarmsRewards::noCandiesFarms.size(), 3u);

    // Only one farm gives candies, so the first two candy-less ones gain 500 coins each: 0 becomes
    // 500 and 40 becomes 540.
    EXPECT_EQ(FarmsRewards::SortStar(true), (std::vector<EntityFarm*>{rich, empty, poor}));
    EXPECT_EQ(empty->CoinsStored, 500);
    EXPECT_EQ(poor->CoinsStored, 540);
    EXPECT_EQ(last->CoinsStored, 0) << "two farms only";
    EXPECT_EQ(coinEvents, 0) << "the top-up raises no event";
    EXPECT_EQ(forced, (std::vector<EntityFarmView::Mode>{EntityFarmView::Mode::Market}));
    EXPECT_EQ(EntityFarmView::CurrentMode(), EntityFarmView::Mode::Normal) << "forcing stores no mode";
    EXPECT_DOUBLE_EQ(FarmsRewards::TotalIncome(), 250 + 500 + 540);

    FarmsRewards::SortStar(true);
    EXPECT_EQ(last->CoinsStored, 0) << "three farms give candies now";
    EXPECT_EQ(forced.size(), 1u);
    // The event is static and the handler refers to a local vector, so it must be removed before
    // the test returns.
    EntityFarmView::OnModeChanged.Unsubscribe(token);
}

TEST_F(FarmsRewardsTest, WithoutAMarketNoFarmIsWorthACandy) {
    EntityFarm* farm = Earning(10, 5000);
    EXPECT_EQ(EntityMarket::CandiesCount(farm), 0);
    EXPECT_EQ(FarmsRewards::MinStarIncome(), 0);
    EntityMarket* market = NewMarket("C / 100");
    market->convertUpgradeName = "convert";
    EntityFarmSettings::UpgradeLevels[EntityFarmSettings::GetUpgradeId("convert")] = 2;
    // 5000 / 100 gives 50 candies, and two levels double that twice: 50 * 2 * 2 = 200.
    EXPECT_EQ(FarmsRewards::MinStarIncome(), 200) << "each level of the conversion upgrade doubles the candies";
}

}  // namespace
