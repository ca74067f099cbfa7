#include <gtest/gtest.h>

#include "FarmFixture.h"

namespace {

using S = EntityFarmSettings;

// The farm rules over real farms of the own town.
class FarmRulesWithFarmsTest : public FarmFixture {};

TEST_F(FarmRulesWithFarmsTest, AFarmsDefaultSeedIsUnlockedForItAlone) {
    EntityFarm* orchard = NewFarm("farm_orchard");
    EntityFarm* grove = NewFarm("farm_grove");
    ASSERT_TRUE(S::seedLevels.empty());
    EXPECT_TRUE(S::IsSeedUnlocked(Item::Get(kApple), orchard));
    EXPECT_FALSE(S::IsSeedUnlocked(Item::Get(kPear), orchard));
    EXPECT_TRUE(S::IsSeedUnlocked(Item::Get(kPear), grove));
    EXPECT_FALSE(S::IsSeedUnlocked(Item::Get(kApple), nullptr));
    EXPECT_FALSE(S::IsSeedUnlocked(nullptr, orchard));
}

TEST_F(FarmRulesWithFarmsTest, OnlySeededFarmsAreActiveAndOfferTheirLists) {
    rules->Upgrades = {Rules::List("grow", 1, {Rules::Step(0, BonusType::Income, "I + L", "2")})};
    EntityFarm* seeded = SeededFarm("farm_apple");
    NewFarm("farm_orchard");

    std::vector<IUpgradeable*> active;
    S::FarmSequence farms = S::ActiveFarmList();
    for (IUpgradeable* farm : farms)
        active.push_back(farm);
    EXPECT_EQ(active, (std::vector<IUpgradeable*>{seeded}));
    // The sequence is read once.
    EXPECT_TRUE(farms.begin() == farms.end());

    // The farm registered before the list existed; registering again picks its tier's lists up.
    S::Unsubscribe(seeded, false);
    S::Subscribe(seeded);
    const S::Offers offers = rules->ListAvailableUpgrades(1);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0]->TargetID, seeded->ID());
    EXPECT_DOUBLE_EQ(offers[0]->Price.Count(), seeded->BaseIncome());
}

TEST_F(FarmRulesWithFarmsTest, AQuickSeedStepPaysTheCandiesOfEveryFarmsCoinsOnlyWithAMarket) {
    rules->Upgrades = {Rules::List("seedling", 0, {Rules::Step(0, BonusType::OnceQuickSeed, "0")})};
    EntityFarm* apple = SeededFarm("farm_apple");
    EntityFarm* orchard = SeededFarm("farm_orchard");
    apple->AddIncome(30);
    orchard->AddIncome(50);
    TapOn(orchard);  // 50 collected, none stored
    orchard->AddIncome(20);
    const double candies = Owned(kCandy);

    // Without a market the step is taken and pays nothing.
    EXPECT_TRUE(S::ApplyNextUpgrade("seedling"));
    EXPECT_EQ(Owned(kCandy), candies);

    NewMarket("C / 10");
    EXPECT_TRUE(S::ApplyNextUpgrade("seedling"));
    EXPECT_EQ(Owned(kCandy), candies + 10);
}

TEST_F(FarmRulesWithFarmsTest, TheRewardAnimationSparklesOverEveryFarmOfTheTownFoundOnce) {
    EntityFarm* apple = SeededFarm("farm_apple");
    NewFarm("farm_orchard");
    effects.played.clear();

    rules->AnimationXMult();
    ASSERT_EQ(effects.played.size(), 2u);
    EXPECT_EQ(effects.played[0].name, "castSuccess");
    EXPECT_EQ(rules->Farms().front().Get(), apple);

    // The list was read once: a later farm is not in it.
    NewFarm("farm_grove");
    EXPECT_EQ(rules->Farms().size(), 2u);
}

}  // namespace
