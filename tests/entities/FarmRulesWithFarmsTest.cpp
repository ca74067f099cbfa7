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

}  // namespace
