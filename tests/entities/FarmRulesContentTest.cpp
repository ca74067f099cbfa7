#include <gtest/gtest.h>

#include <set>

#include "FarmRulesFixture.h"
#include "TownFixture.h"

namespace {

using S = EntityFarmSettings;

class FarmRulesContentTest : public TownFixture {
protected:
    FarmRulesContentTest() { ResetFarmRules(); }
    ~FarmRulesContentTest() override {
        runtime.reset();
        ResetFarmRules();
    }
};

// The shipped rules load without a complaint and hold what the town needs: a farm list stepped by the farm
// level, a global list of every persistence, both gates, the candy as the seed item and a rarity for each seed.
TEST_F(FarmRulesContentTest, TheMainSceneCarriesCompleteFarmRules) {
    engine::LogCapture log;
    Player* own = LoadMainScene();
    ASSERT_NE(own, nullptr);
    for (const std::string& line : log.Errors())
        EXPECT_EQ(line.find("farm"), std::string::npos) << line;
    for (const std::string& line : log.Warnings())
        EXPECT_EQ(line.find("seed"), std::string::npos) << line;

    S* rules = S::Instance();
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->SeedItem, Item::CandyID());
    EXPECT_FALSE(rules->FarmBonusLevels.empty());
    const UpgradeList* farmList = rules->FindList(rules->FarmBonusList);
    ASSERT_NE(farmList, nullptr);
    EXPECT_NE(farmList->TierMask, 0);

    std::set<UpgradePersistance> globals;
    for (const UpgradeList& list : rules->Upgrades) {
        if (list.TierMask == 0) globals.insert(list.Persistance);
        for (const Upgrade& step : list.List)
            EXPECT_TRUE(const_cast<UpgradePrice&>(step.Price).Parses()) << list.Name;
    }
    EXPECT_EQ(globals.size(), 4u);
    // The shipped one-time skip and the never-saved speed-up that the booster shop sells.
    UpgradeList* skip = rules->FindList("town_skip");
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->List.front().Type, BonusType::OnceTimeSkip);
    UpgradeList* rush = rules->FindList("town_rush");
    ASSERT_NE(rush, nullptr);
    EXPECT_TRUE(rush->IsTemporary());
    EXPECT_EQ(rush->List.front().Type, BonusType::Time);

    ASSERT_EQ(S::AllSeeds.size(), 2u);
    EXPECT_EQ(S::GetSeedRarity(Item::Get(kApple)), 1);
    EXPECT_EQ(S::GetSeedRarity(Item::Get(6)), 2);
    EXPECT_EQ(rules->SeedUpgradeConditions.Owner.Get(), own);
    EXPECT_EQ(rules->Conditions.Owner.Get(), own);

    // The seed handlers follow the own player's items.
    own->Items->AddItem(kApple, 1.0);
    EXPECT_TRUE(S::IsSeedUnlocked(Item::Get(kApple)));
    own->Items->AddItem(Item::CandyID(), 5.0);
    EXPECT_EQ(S::CurrentSeedCount, own->Items->ItemCount(Item::CandyID()));
}

}  // namespace
