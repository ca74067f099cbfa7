/*
 * Checks what a tap is worth when farms earn. A test sets the earnings, then UpdateReward writes
 * each reward's CurrentCount and gathers the eligible ones in CurrentReward, from which
 * GetRewardItem draws. The last test goes through DoClick instead, where a group whose only reward
 * is locked pays from the farms' lowest income.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../../entities/FarmFixture.h"
#include "engine/core/Object.h"
#include "engine/time/Random.h"
#include "player/FarmsRewards.h"
#include "world/clicker/ClickerManager.h"
#include "world/clicker/ClickerObject.h"
#include "world/clicker/ClickerReward.h"

namespace {

// What a tap is worth in a town with farms: the placements town's own farms, each earning what the test says.
class ClickerRewardsTest : public FarmFixture {
protected:
    ClickerRewardsTest() {
        // The list of farms is static, and a farm left over from another test would shift the
        // highest and lowest incomes.
        FarmsRewards::farms.clear();
        engine::Object* object = engine::Object::Create("Clicker");
        manager = object->AddComponent<ClickerManager>();
    }
    ~ClickerRewardsTest() override {
        FarmsRewards::farms.clear();
        FarmsRewards::noCandiesFarms.clear();
    }
    static ClickerReward Reward(ClickerRewardTypes type, int32_t item, float count) {
        ClickerReward reward;
        reward._type = type;
        reward._rewardItem = item;
        reward._count = count;
        return reward;
    }
    std::vector<double> Counts() const {
        std::vector<double> counts;
        // UpdateReward writes its results into the list it is given, so they can be read back from
        // the test's own rewards.
        for (const ClickerReward& reward : rewards)
            counts.push_back(reward.CurrentCount);
        return counts;
    }

    engine::ScriptedRandom random;
    engine::RandomScope randomScope{random};
    ClickerManager* manager = nullptr;
    std::vector<ClickerReward> rewards;
};

TEST_F(ClickerRewardsTest, AnItemRewardAndTheBestIncomeTwiceAreDrawnEvenly) {
    OwnItems().AddItem(kCoin, 1000);
    Earning(10, 0);
    Earning(40, 0);
    rewards = {Reward(ClickerRewardTypes::item, kPlank, 5), Reward(ClickerRewardTypes::coin_income_max, kCoin, 2)};

    manager->UpdateReward(rewards);
    // The item reward keeps its count of 5. The income reward takes the best farm's 40 times its
    // count of 2, which is 80.
    EXPECT_EQ(Counts(), (std::vector<double>{5, 80}));
    ASSERT_EQ(manager->CurrentReward.size(), 2u);
    random.QueueInts({1, 0});
    const auto second = manager->GetRewardItem();
    const auto first = manager->GetRewardItem();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->id(), kCoin);
    EXPECT_EQ(second->Count(), 80);
    EXPECT_EQ(first->id(), kPlank);
    EXPECT_EQ(first->Count(), 5);
    EXPECT_EQ(random.IntDraws().front().b, 2) << "uniform over both";
}

TEST_F(ClickerRewardsTest, TheSmallestCandyYieldIsPaidWithoutItsCountAndOnlyWhenAFarmYieldsOne) {
    rewards = {Reward(ClickerRewardTypes::star_income_min, kCandy, 10)};
    manager->UpdateReward(rewards);
    EXPECT_EQ(Counts(), (std::vector<double>{0}));
    EXPECT_TRUE(manager->CurrentReward.empty()) << "no farm yields a candy";

    NewMarket("C / 100");
    Earning(10, 250);
    Earning(10, 900);
    manager->UpdateReward(rewards);
    // The formula gives 250 / 100 = 2.5 and 900 / 100 = 9. The smaller is taken as it is; the
    // reward's count of 10 does not multiply it.
    EXPECT_EQ(Counts(), (std::vector<double>{2.5}));
    EXPECT_EQ(manager->CurrentReward.size(), 1u);
}

TEST_F(ClickerRewardsTest, WithEveryRewardLockedATapPaysTheWeakestIncomeInCoins) {
    OwnItems().AddItem(kCoin, 1000);
    Earning(10, 0);
    Earning(40, 0);
    auto group = std::make_shared<ClickerManager::PrefabGroup>();
    group->Owner = manager;
    group->Clickers.resize(1);
    group->ClickerReward = {Reward(ClickerRewardTypes::item, kPlank, 5)};
    // A count left from an earlier update must not survive: the tap recomputes it, and a locked
    // reward comes out at 0.
    group->ClickerReward[0].CurrentCount = 9;
    group->ClickerReward[0].Conditions.RequiredLevel = 99;
    manager->temps.push_back(group);
    engine::Object* object = engine::Object::Create("Bug");
    auto* bug = object->AddComponent<ClickerObject>();
    bug->Init(group.get(), &group->Clickers[0], nullptr, {});
    const double coins = Owned(kCoin);

    EXPECT_TRUE(manager->DoClick(bug));
    EXPECT_EQ(group->ClickerReward[0].CurrentCount, 0);
    EXPECT_EQ(Owned(kPlank), 0);
    // The farms earn 10 and 40, and the fallback pays the lower one.
    EXPECT_EQ(Owned(kCoin), coins + 10);
}

}  // namespace
