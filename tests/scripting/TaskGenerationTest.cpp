/*
 * Checks how a TaskData template turns its request list into quests: it picks positions within a
 * position count and a size budget, counts the items of each, shuffles the tasks and works out the
 * rewards. Generate gathers the positions in one quest, while GenerateMulti gives each position a
 * quest of its own. The tests make a template, set formulas on the settings that came with it,
 * then generate and compare tasks and rewards, in places also the draws recorded by the scripted
 * random source.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TaskFixture.h"

namespace {

class TaskGenerationTest : public TaskFixture {
protected:
    // Apple (price 10) and pear (25) in groups of their own.
    TaskData* AppleAndPear() { return MakeTemplate({Group({Entry(kApple)}), Group({Entry(kPear)})}); }
    // Call this after MakeTemplate, which puts a new object into settings; before it, settings is
    // null or still belongs to the previous template.
    void Formulas(const char* price, const char* size, const char* positions) {
        settings->TaskPrice.Formula(price);
        settings->TaskSize.Formula(size);
        settings->TaskPositionsMax.Formula(positions);
    }
    static TaskCurrencyReward Currency(int32_t item, const char* formula) {
        return TaskCurrencyReward(Item::Get(item), formula);
    }
};

// The pear counts 100 * 1 / (2 * 30) = 1.6667, against 2 at its own price of 25. That is 5/6 of
// its share, so the total size drops from 2 by 1/6 and the apple, first counted as 5, becomes 100
// / (10 * 11/6) = 5.4545.
TEST_F(TaskGenerationTest, TheWorkedExampleRecountsTheFirstPositionAgainstTheNewTotalSize) {
    TaskData* task = AppleAndPear();
    Formulas("100", "2", "2");
    // 10 for the apple, 30 for the pear.
    settings->TaskPositionPrice.Formula("(P - 10) * 4 / 3 + 10");
    const std::shared_ptr<QuestInfo> quest = task->Generate();
    ASSERT_NE(quest, nullptr);
    ASSERT_EQ(quest->Tasks->size(), 2u);
    EXPECT_EQ((*quest->Tasks)[0].Name(), "seed_apple");
    EXPECT_NEAR((*quest->Tasks)[0].Count(), 100.0 / (10.0 * (2.0 - 1.0 / 6.0)), 1e-4);
    EXPECT_NEAR((*quest->Tasks)[0].Count(), 5.4545, 1e-4);
    EXPECT_NEAR((*quest->Tasks)[1].Count(), 100.0 / 60.0, 1e-4);
    // "R", two picks, the two counts and the recount, the reward roll; the shuffle's two draws.
    EXPECT_EQ(random.FloatDraws().size(), 7u);
    ASSERT_EQ(random.IntDraws().size(), 2u);
    // The bound falls as the shuffle takes tasks out of the pool, and even the last single task
    // costs a draw.
    EXPECT_EQ(random.IntDraws()[0].b, 2);
    EXPECT_EQ(random.IntDraws()[1].b, 1);
    EXPECT_EQ(quest->State, QuestState::Active);
    EXPECT_EQ(quest->OwnerID, 3);
    EXPECT_EQ(quest->ID, -1);
    EXPECT_EQ(quest->time(), -1);
    EXPECT_TRUE(quest->IsSkipable);
    EXPECT_TRUE(quest->Rewards->empty());
}

// A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. For 0.4, -1 and infinity
// Generate still returns a quest, with an empty task list.
TEST_F(TaskGenerationTest, APositionCountRoundsHalfToEvenAndWhatIsNoCountGivesNone) {
    struct Case {
        const char* formula;
        size_t positions;
    };
    for (const Case& c : {Case{"2.5", 2}, Case{"3.5", 4}, Case{"0.4", 0}, Case{"-1", 0}, Case{"1/0", 0}}) {
        // One apple has to fill up to 4 positions, hence 10 picks and duplicates; the size of 100
        // keeps the budget from ending the list first.
        TaskData* task = MakeTemplate({Group({Entry(kApple)}, 1.0, 10)});
        task->RequestList.SourceList[0].AllowDuplicates = true;
        Formulas("100", "100", c.formula);
        EXPECT_EQ(task->Generate()->Tasks->size(), c.positions) << c.formula;
    }
}

TEST_F(TaskGenerationTest, ACandidateOverTheBudgetIsUsedUpWhileASmallerOneStillFits) {
    TaskData* task = MakeTemplate({Group({Entry(kApple)}, 1.0, 2), Group({Entry(kPear)}, 1.0, 1, 1.5f)});
    task->RequestList.SourceList[0].AllowDuplicates = true;
    Formulas("100", "2", "3");
    settings->TaskItemCount.Formula("1");
    // The first 0 serves "R", the rest are picks: 0 takes an apple (1 of the size of 2), 1 takes
    // the pear, whose 1.5 does not fit into the 1 left, and 0 takes a second apple, which fills
    // the budget.
    random.QueueFloats({0.0f, 0.0f, 1.0f, 0.0f});
    const std::shared_ptr<QuestInfo> quest = task->Generate();
    EXPECT_EQ(Text(*quest->Tasks), "seed_apple 1 seed_apple 1");
    EXPECT_EQ(random.PendingFloats(), 0u) << "the pear was drawn and passed over";
}

// The expectation is 100 * 1 / (2 * 10) = 5 for the apple and 100 * 1 / (2 * 25) = 2 for the pear.
// The largest stray here is 1.85 for 2, or 7.5 percent, and causes no recount: six draws, one
// fewer than in the worked example.
TEST_F(TaskGenerationTest, ACountCloseToItsExpectationLeavesTheOthersAlone) {
    struct Case {
        const char* formula;
        double apple, pear;
        size_t draws;
    };
    // Expected: 5 apples and 2 pears of a task worth 100 over a size of 2.
    for (const Case& c :
         {Case{"PF * S / (SF * P) + 0.1", 5.1, 2.1, 6}, Case{"PF * S / (SF * P) - 0.15", 4.85, 1.85, 6}}) {
        // Assigned in place because randomScope was built on this object; the record of draws
        // starts empty for the case.
        random = engine::ScriptedRandom();
        TaskData* task = AppleAndPear();
        Formulas("100", "2", "2");
        settings->TaskItemCount.Formula(c.formula);
        const std::shared_ptr<QuestInfo> quest = task->Generate();
        ASSERT_EQ(quest->Tasks->size(), 2u);
        EXPECT_NEAR((*quest->Tasks)[0].Count(), c.apple, 1e-5) << c.formula;
        EXPECT_NEAR((*quest->Tasks)[1].Count(), c.pear, 1e-5) << c.formula;
        EXPECT_EQ(random.FloatDraws().size(), c.draws) << c.formula;
    }
}

// With 2 apples at 10 and 2 pears at 25, P * C adds up to 20 + 50 = 70 coins and C alone to 2 + 2
// = 4 gems. Any of these currencies pushes the chance 1 - P below 0, so the gem of the reward list
// stays out.
TEST_F(TaskGenerationTest, CurrencyRewardsAreSummedOverTheTasksAndWhatIsNotAboveZeroIsLeftOut) {
    struct Case {
        const char* name;
        std::vector<TaskCurrencyReward> currencies;
        std::string rewards;
    };
    const std::vector<Case> cases = {
        // Without currency the drop chance sees "P" = 0, and 1 - P lets the gem through.
        {"no currency", {}, "gem 1"},
        {"coins", {Currency(kCoin, "P * C")}, "coin 70"},
        {"nothing above 0", {Currency(kCoin, "P * C"), Currency(kGem, "0 - C"), Currency(kChip, "0")}, "coin 70"},
        {"in authored order", {Currency(kGem, "C"), Currency(kCoin, "P * C")}, "gem 4 coin 70"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskData* task = AppleAndPear();
        task->RewardList.SourceList = {Group({Entry(kGem)})};
        Formulas("100", "2", "2");
        settings->TaskItemCount.Formula("2");
        settings->ItemDropProbability.Formula("1 - P");
        settings->CurrencyRewards = c.currencies;
        EXPECT_EQ(Text(*task->Generate()->Rewards), c.rewards);
    }
}

// Rewards come from the quest's one position: 2 gems at 100 make 200 coins, 2 apples 20 and 2
// pears 50.
TEST_F(TaskGenerationTest, GenerateMultiMakesAQuestPerPositionWithItsOwnRewards) {
    TaskData* task = MakeTemplate({Group({Entry(kApple)}), Group({Entry(kPear)}), Group({Entry(kGem)})});
    Formulas("100", "5", "3");
    settings->TaskItemCount.Formula("2");
    settings->CurrencyRewards = {Currency(kCoin, "P * C")};
    // Scripts the shuffle: 2 takes the gem out of apple, pear, gem, then 0 and 0 take the apple
    // and the pear from what is left.
    random.QueueInts({2, 0, 0});
    const std::vector<std::shared_ptr<QuestInfo>> quests = task->GenerateMulti(nullptr, nullptr);
    ASSERT_EQ(quests.size(), 3u);
    std::vector<std::string> made;
    for (const auto& quest : quests) {
        made.push_back(Text(*quest->Tasks) + " | " + Text(*quest->Rewards));
        EXPECT_EQ(quest->State, QuestState::Active);
        EXPECT_EQ(quest->OwnerID, 3);
    }
    EXPECT_EQ(made, (std::vector<std::string>{"gem 2 | coin 200", "seed_apple 2 | coin 20", "seed_pear 2 | coin 50"}));
    // "R", three picks, three counts, a recount after the pear and two after the gem (each strays from its
    // expectation), and a reward roll per quest.
    EXPECT_EQ(random.FloatDraws().size(), 1u + 3u + 6u + 3u);
}

// Currencies come first, in authored order, and item rewards after them: 1 + 1 + 1 = 3 gems, 10 +
// 25 + 100 = 135 coins, then the chip, which a chance of 1 lets through.
TEST_F(TaskGenerationTest, TasksAreShuffledAndRewardsKeepTheirOrder) {
    TaskData* task = MakeTemplate({Group({Entry(kApple)}), Group({Entry(kPear)}), Group({Entry(kGem)})});
    task->RewardList.SourceList = {Group({Entry(kChip)})};
    Formulas("100", "5", "3");
    settings->TaskItemCount.Formula("1");
    settings->ItemDropProbability.Formula("1");
    settings->CurrencyRewards = {Currency(kGem, "C"), Currency(kCoin, "P * C")};
    random.QueueInts({2, 0, 0});
    const std::shared_ptr<QuestInfo> quest = task->Generate();
    EXPECT_EQ(Text(*quest->Tasks), "gem 1 seed_apple 1 seed_pear 1");
    EXPECT_EQ(Text(*quest->Rewards), "gem 3 coin 135 roulette_chip 1");
    ASSERT_EQ(random.IntDraws().size(), 3u);
    EXPECT_EQ(random.IntDraws()[0].b, 3);
    EXPECT_EQ(random.IntDraws()[2].b, 1);
}

// A target yields one position even though four are allowed. It still has to be among the
// requests: for another item Generate returns null and GenerateMulti an empty list.
TEST_F(TaskGenerationTest, ATargetIsTheOnlyRequestAndTakesNoDraw) {
    TaskData* task = AppleAndPear();
    Formulas("100", "2", "4");
    settings->TaskItemCount.Formula("3");
    const std::shared_ptr<QuestInfo> quest = task->Generate(Item::Get(kPear), nullptr);
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(Text(*quest->Tasks), "seed_pear 3");
    // "R", the count's "r" and the reward roll.
    EXPECT_EQ(random.FloatDraws().size(), 3u);
    EXPECT_EQ(task->Generate(Item::Get(kBooster), nullptr), nullptr) << "not a candidate";
    EXPECT_TRUE(task->GenerateMulti(Item::Get(kPlank), nullptr).empty());
}

// Without tasks there is no currency, so P is 0 and the chance 1 - P is 1. GenerateMulti makes its
// quests from positions and so has none to return.
TEST_F(TaskGenerationTest, AnEmptyRequestListStillRollsForItemRewards) {
    TaskData* task = MakeTemplate({});
    task->RewardList.SourceList = {Group({Entry(kGem)})};
    settings->CurrencyRewards = {Currency(kCoin, "P * C")};
    settings->ItemDropProbability.Formula("1 - P");
    const std::shared_ptr<QuestInfo> quest = task->Generate();
    EXPECT_TRUE(quest->Tasks->empty());
    EXPECT_EQ(Text(*quest->Rewards), "gem 1");
    EXPECT_TRUE(task->GenerateMulti(nullptr, nullptr).empty());
}

// An item of price 0 (the plank) once made its expected count and the default count formula infinite, the size
// adjustment not a number, and every count with it.
TEST_F(TaskGenerationTest, AnItemOfPriceZeroGivesFiniteCountsAndAmounts) {
    struct Case {
        const char* name;
        std::function<void(TaskCategorySettings&)> change;
        std::string tasks;
        bool itemRewards;
    };
    // Where a price is 0 or infinite the count settles at 1, while an infinite drop chance means
    // no item reward, not a certain one.
    const std::vector<Case> cases = {
        {"the default formulas", [](TaskCategorySettings&) {}, "seed_apple 2.5 plank 1 seed_pear 1", true},
        {"no position has a price", [](TaskCategorySettings& k) { k.TaskPositionPrice.Formula("0"); },
         "seed_apple 1 plank 1 seed_pear 1", true},
        {"an infinite task price", [](TaskCategorySettings& k) { k.TaskPrice.Formula("1/0"); },
         "seed_apple 1 plank 1 seed_pear 1", true},
        {"an infinite chance", [](TaskCategorySettings& k) { k.ItemDropProbability.Formula("1/0"); },
         "seed_apple 2.5 plank 1 seed_pear 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskData* task = MakeTemplate({Group({Entry(kApple), Entry(kPlank)}, 1.0, 2), Group({Entry(kPear)})});
        task->RewardList.SourceList = {Group({Entry(kGem)})};
        settings->CurrencyRewards = {Currency(kCoin, "P * C")};
        // Has to follow MakeTemplate, whose fresh default settings also keep one case's formula
        // from reaching the next.
        c.change(*settings);
        const std::shared_ptr<QuestInfo> quest = task->Generate();
        EXPECT_EQ(Text(*quest->Tasks), c.tasks);
        for (const QuestTask& t : *quest->Tasks)
            EXPECT_TRUE(std::isfinite(t.Count()) && t.Count() >= 1.0) << t.Name();
        bool gem = false;
        for (const QuestReward& reward : *quest->Rewards) {
            EXPECT_TRUE(std::isfinite(reward.Count()) && reward.Count() > 0.0) << reward.Name();
            gem = gem || reward.id() == kGem;
        }
        EXPECT_EQ(gem, c.itemRewards);
    }
}

}  // namespace
