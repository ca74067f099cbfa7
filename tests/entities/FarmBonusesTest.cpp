/*
 * Checks how bonuses combine into the multipliers a farm works with. Global bonuses are applied by
 * name, each farm's upgrades are stored as levels, and a farm reads the product of both through
 * the bonus it gets on subscribing. All this state is static in EntityFarmSettings, so each test
 * sets up its rules before it subscribes a farm. Probe farms record the calls they get, and those
 * records are compared with the events and the stored values.
 */
#include <gtest/gtest.h>

#include "FarmRulesFixture.h"

namespace {

using S = EntityFarmSettings;

// Adds a log for the static events to the shared rules fixture. A test points a farm's shared
// field at the same log when the order between farms and events matters.
class FarmBonusesTest : public FarmRulesFixture {
protected:
    // Every call a farm gets and every event, in the order they come.
    std::vector<std::string> trail;
    // Each event becomes one line of text, so a whole sequence can be compared at once. For the
    // multiplier the old value comes before the new. Changes of the global time multiplier are not
    // followed.
    void FollowEvents() {
        S::OnBonusApplied.Subscribe([this](const std::string& name, Bonus*) { trail.push_back("applied " + name); });
        S::OnBonusRemoved.Subscribe([this](const std::string& name, Bonus*) { trail.push_back("removed " + name); });
        S::OnGlobalDropMultiplierChanged.Subscribe([this](float a, float b) {
            trail.push_back("global drop " + ProbeFarm::Number(a) + " " + ProbeFarm::Number(b));
        });
        S::OnUpgradeApplied.Subscribe([this](const std::string& name, int32_t id, int32_t level) {
            trail.push_back("upgrade " + name + " " + std::to_string(id) + " " + std::to_string(level));
        });
    }
};

TEST_F(FarmBonusesTest, GlobalDropBonusesMultiplyAndRemovingOneTellsEveryFarmOldAndNew) {
    MakeRules();
    ProbeFarm first, second;
    first.id = 2;
    second.id = 4;
    S::Subscribe(&first);
    S::Subscribe(&second);
    first.shared = second.shared = &trail;
    FollowEvents();

    // The second argument is the time factor, the third the drop factor and the last the end time,
    // with 0 for none. The two drop factors give 2 * 1.5 = 3.
    S::BonusApply("double", 1.0f, 2.0f, 0.0f, 0);
    S::BonusApply("half more", 1.0f, 1.5f, 0.0f, 0);
    EXPECT_FLOAT_EQ(S::GlobalDropMultiplier, 3.0f);
    trail.clear();

    S::BonusRemove("double", false);
    EXPECT_FLOAT_EQ(S::GlobalDropMultiplier, 1.5f);
    // The global event comes first, then the farms from the last registered to the first, and the
    // removal itself last.
    EXPECT_EQ(trail, (std::vector<std::string>{"global drop 3 1.5", "4 drop 3 1.5", "2 drop 3 1.5", "removed double"}));
    EXPECT_EQ(S::BonusGet("double"), nullptr);

    // A silent removal and a missing name change the lists only.
    trail.clear();
    S::BonusRemove("half more", true);
    S::BonusRemove("missing", false);
    // The list is empty by now, but a silent removal does not recalculate, so the stored
    // multiplier keeps its old 1.5.
    EXPECT_FLOAT_EQ(S::GlobalDropMultiplier, 1.5f);
    EXPECT_TRUE(trail.empty());
    EXPECT_TRUE(S::ActiveGlobalBonuses.empty());
}

TEST_F(FarmBonusesTest, FarmsAreToldLastRegisteredFirstWithTheirOwnMultipliers) {
    MakeRules([](S& rules) { rules.Upgrades = {List("speed", 1, {Step(0, BonusType::Time, "0", "0.5")})}; });
    ProbeFarm first, second;
    first.id = 2;
    second.id = 4;
    // The level is stored before the farm subscribes, so its bonus already contains the 0.5 step.
    S::UpgradeLevels[S::GetUpgradeId("speed", 4)] = 1;
    S::Subscribe(&first);
    S::Subscribe(&second);
    first.shared = second.shared = &trail;
    S::BonusApply("slow", 2.0f, 1.0f, 0.0f, 0);
    // The global time factor goes from 1 to 2. Farm 4 multiplies it by its own 0.5 and hears 0.5
    // to 1, while farm 2 has no upgrade and hears 1 to 2.
    EXPECT_EQ(trail, (std::vector<std::string>{"4 time 0.5 1", "2 time 1 2"}));
}

TEST_F(FarmBonusesTest, AChangeWithinTheToleranceNotifiesNobodyAndTheSilentFormOnlyStores) {
    MakeRules([](S& rules) { rules.BaseSeedBonus = 0.02f; });
    ProbeFarm farm;
    S::Subscribe(&farm);
    FollowEvents();

    // As a float this is the next value above 1, so an exact comparison would report a change. The
    // applied event is still sent.
    S::BonusApply("tiny", 1.0000001f, 1.0000001f, 0.0f, 0);
    EXPECT_EQ(S::GlobalDropMultiplier, 1.0f);
    EXPECT_EQ(trail, (std::vector<std::string>{"applied tiny"}));
    EXPECT_TRUE(farm.calls.empty());

    // Editing the bonus in place bypasses BonusApply, so the new factor counts only after the
    // recalculation. Passing true stores the result without telling anyone.
    S::BonusGetOrNew("tiny")->LocalDropMultiplier = 4.0f;
    S::GlobalBonusesRecalculate(true);
    EXPECT_FLOAT_EQ(S::GlobalDropMultiplier, 4.0f);
    EXPECT_FLOAT_EQ(S::GlobalSeedBonus, 0.02f);
    EXPECT_TRUE(farm.calls.empty());
    EXPECT_EQ(trail.size(), 1u);
}

TEST_F(FarmBonusesTest, FiftySeedItemsAtTheBaseSeedBonusDoubleTheIncome) {
    MakeOwnPlayer({Item(kCandy, 50.0)});
    MakeRules([](S& rules) { rules.BaseSeedBonus = 0.02f; });
    // The count comes from the player's items, so the player must exist first. The recalculation
    // then brings in the base bonus, giving 1 + 50 * 0.02 = 2.
    S::InitSeedCount();
    S::GlobalBonusesRecalculate(true);
    EXPECT_NEAR(S::GlobalSeedMultiplier(), 2.0, 1e-6);
    ProbeFarm farm;
    EXPECT_NEAR(S::Subscribe(&farm)->FinalDropMultiplier(), 2.0, 1e-6);
}

TEST_F(FarmBonusesTest, ATimedBonusLeavesAtItsEndWithoutTheRemovedEvent) {
    MakeRules();
    ProbeFarm farm;
    S::Subscribe(&farm);
    FollowEvents();
    Clocks::QuickTime = 1000;
    S::BonusApply("bRain", 1.0f, 2.0f, 0.0f, 1100);
    S::BonusApply("early", 1.0f, 1.0f, 0.0f, 1050);
    EXPECT_EQ(S::GetTimedBonusList(), (std::map<std::string, int64_t>{{"bRain", 1100}, {"early", 1050}}));
    ASSERT_EQ(S::ActiveGlobalTimedBonuses.size(), 2u);
    // The timed list is ordered by end time, so "early" leads although it was applied second. The
    // comparison gives -1 when its first argument ends sooner.
    EXPECT_EQ(S::ActiveGlobalTimedBonuses[0]->Name, "early");
    EXPECT_EQ(S::SortBonuses(*S::ActiveGlobalTimedBonuses[0], *S::ActiveGlobalTimedBonuses[1]), -1);
    farm.calls.clear();
    trail.clear();

    // One tick before the end of "bRain" only "early" has run out. Its factors are all 1, so the
    // farm hears nothing of its leaving.
    Clocks::QuickTime = 1099;
    S::RemoveTimedoutBonuses();
    EXPECT_NE(S::BonusGet("bRain"), nullptr);
    EXPECT_EQ(S::BonusGet("early"), nullptr);
    EXPECT_TRUE(farm.calls.empty());

    // The end time itself no longer belongs to the bonus, so it is gone at exactly 1100.
    Clocks::QuickTime = 1100;
    S::RemoveTimedoutBonuses();
    EXPECT_EQ(S::BonusGet("bRain"), nullptr);
    EXPECT_FLOAT_EQ(S::GlobalDropMultiplier, 1.0f);
    EXPECT_EQ(farm.calls, (std::vector<std::string>{"drop 2 1"}));
    // Unlike BonusRemove, running out reports the changed multiplier but sends no removed event.
    EXPECT_EQ(trail, (std::vector<std::string>{"global drop 2 1"}));
}

TEST_F(FarmBonusesTest, ABonusAppliedWithoutAnEndStaysCountedButHasNoEndAnyMore) {
    MakeRules();
    Clocks::QuickTime = 1000;
    S::BonusApply("bRain", 1.0f, 2.0f, 0.0f, 1100);
    // Applying a name again replaces its bonus, so the multiplier stays 2 and does not become 4.
    // The end of 0 also takes it off the timed list, which is why it survives the clock at 5000.
    S::BonusApply("bRain", 1.0f, 2.0f, 0.0f, 0);
    EXPECT_TRUE(S::ActiveGlobalTimedBonuses.empty());
    ASSERT_NE(S::BonusGet("bRain"), nullptr);
    EXPECT_EQ(S::BonusGet("bRain")->QuickTimeEnd(), -1);
    Clocks::QuickTime = 5000;
    S::RemoveTimedoutBonuses();
    EXPECT_FLOAT_EQ(S::GlobalDropMultiplier, 2.0f);
}

TEST_F(FarmBonusesTest, SubscribingTwiceKeepsOneRecordAndTheSameBonus) {
    MakeRules();
    ProbeFarm farm, other;
    farm.id = 14;
    IBonus* bonus = S::Subscribe(&farm);
    EXPECT_EQ(S::Subscribe(&farm), bonus);
    EXPECT_EQ(S::ActiveUpgradeableCount(), 1);
    EXPECT_EQ(S::GetUpgradeableData(14), &farm);
    EXPECT_FALSE(S::Unsubscribe(&other, false));
    // One call is enough although the farm subscribed twice, because subscriptions are not
    // counted.
    EXPECT_TRUE(S::Unsubscribe(&farm, false));
    EXPECT_EQ(S::ActiveUpgradeableCount(), 0);
    EXPECT_EQ(S::GetUpgradeableData(14), nullptr);
    EXPECT_FALSE(S::EmptyBonus()->IsAutomatized());
    EXPECT_EQ(S::EmptyBonus()->QuickTimeEnd(), -1);
}

TEST_F(FarmBonusesTest, IncomeTotalsRoundUpOverActiveOrAllFarms) {
    MakeRules();
    ProbeFarm first, second;
    first.incomePerSecond = 1.2;
    second.incomePerSecond = 2.1;
    first.collected = 1.5;
    second.collected = 2.25;
    first.production = ItemOf(kApple);
    EXPECT_EQ(S::TotalIncome(), 0.0);
    S::Subscribe(&first);
    S::Subscribe(&second);

    // The sum is rounded and not each farm: 1.2 + 2.1 = 3.3 gives 4, where separate rounding would
    // give 2 + 3 = 5.
    EXPECT_EQ(S::TotalIncome(), 4.0);
    second.active = false;
    EXPECT_EQ(S::TotalIncome(), 2.0);
    // These two still include the inactive farm, while TotalIncome has just left it out. Collected
    // amounts are added without rounding.
    EXPECT_EQ(S::TotalIncomeForCalculations(), 4.0);
    EXPECT_EQ(S::TotalIncomeForBoiler(), 4.0);
    EXPECT_EQ(S::TotalCollected(), 3.75);
    EXPECT_TRUE(S::IsProduced(ItemOf(kApple)));
    EXPECT_FALSE(S::IsProduced(ItemOf(kPear)));
}

TEST_F(FarmBonusesTest, LevelsCountIntoABonusWithTheLevelReachedAsL) {
    MakeRules();
    UpgradeList list = List("grow", 1,
                            {Step(0, BonusType::Income, "0", "L"), Step(3, BonusType::Automatization, "0", "oops"),
                             Step(4, BonusType::Time, "0", "0.5"), Step(5, BonusType::Manual, "0", "9"),
                             Step(6, BonusType::SeedBonus, "0", "0.25")},
                            7);
    Bonus bonus;
    // Level 0 has no step; levels 1 to 3 multiply by 1, 2 and 3.
    EXPECT_TRUE(S::AddToBonus(bonus, list, 0, 3, 1, 0.0, 0.0));
    EXPECT_FLOAT_EQ(bonus.LocalDropMultiplier, 6.0f);
    EXPECT_FALSE(bonus.isAutomatized);
    // Counting goes on in the same bonus from level 4, where automatization begins, and level 5
    // adds the time factor.
    EXPECT_TRUE(S::AddToBonus(bonus, list, 4, 100, 1, 0.0, 0.0));
    EXPECT_TRUE(bonus.isAutomatized);
    EXPECT_FLOAT_EQ(bonus.LocalTimeMultiplier, 0.5f);
    // Level 6 takes the manual step, which changes nothing; level 7 the seed step, and the rest is cut at
    // MaxLevel 7.
    EXPECT_FLOAT_EQ(bonus.SeedBonus, 0.25f);
    UpgradeList empty = List("empty", 1, {});
    EXPECT_FALSE(S::AddToBonus(bonus, empty, 0, 5, 1, 0.0, 0.0));
    bonus.Clear();
    EXPECT_FLOAT_EQ(bonus.LocalDropMultiplier, 1.0f);
    EXPECT_FALSE(bonus.isAutomatized);
}

TEST_F(FarmBonusesTest, AnAutomatingFarmLevelSurvivesARebuildAndClearingItUndoesIt) {
    MakeRules([](S& rules) {
        rules.Upgrades = {List("auto", 1, {Step(0, BonusType::Manual, "0"), Step(2, BonusType::Automatization, "0")})};
    });
    ProbeFarm farm;
    farm.id = 6;
    // The automatization step is numbered 2, so level 3 is the first that contains it. Subscribing
    // must derive the flag from this stored level.
    S::UpgradeLevels[S::GetUpgradeId("auto", 6)] = 3;
    IBonus* bonus = S::Subscribe(&farm);
    EXPECT_TRUE(bonus->IsAutomatized());

    S::FindUpgradeableData(&farm)->ClearUpgrades();
    EXPECT_EQ(S::GetUpgradeLevel("auto", 6), 0);
    // Clearing resets the stored levels, and the rebuild then brings the bonus in line with them.
    // The pointer from Subscribe still refers to the same bonus.
    S::RecalculateBonus(*S::FindUpgradeableData(&farm));
    EXPECT_FALSE(bonus->IsAutomatized());
}

TEST_F(FarmBonusesTest, TheNextFarmStepCountsIntoItsBonusTellsTheFarmAndStopsAtTheCap) {
    MakeRules([](S& rules) {
        rules.Upgrades = {List("farm", 1,
                               {Step(0, BonusType::Income, "0", "2"), Step(1, BonusType::Automatization, "0"),
                                Step(2, BonusType::Time, "0", "0.5")},
                               3),
                          List("once", 1, {Step(0, BonusType::Income, "0", "2")}, 5)};
        // The list has to be built first, since its persistence is set afterwards on the stored
        // element.
        rules.Upgrades[1].Persistance = UpgradePersistance::NotSaved;
    });
    ProbeFarm farm, stranger;
    farm.id = 8;
    // A farm that has not subscribed has no record to upgrade.
    EXPECT_FALSE(S::ApplyNextUpgrade(&stranger, "farm"));
    S::Subscribe(&farm);
    FollowEvents();
    S::BonusApply("rain", 1.0f, 1.5f, 0.0f, 0);
    farm.calls.clear();
    trail.clear();

    EXPECT_TRUE(S::ApplyNextUpgrade(&farm, "farm"));
    EXPECT_TRUE(S::ApplyNextUpgrade(&farm, "farm"));
    EXPECT_TRUE(S::ApplyNextUpgrade(&farm, "farm"));
    EXPECT_EQ(S::GetUpgradeLevel("farm", 8), 3);
    // The farm hears final values, with the global 1.5 included: its own factor of 2 takes the
    // drop from 1.5 to 3. Each of the three levels leads to just one call.
    EXPECT_EQ(farm.calls, (std::vector<std::string>{"drop 1.5 3", "automatized", "time 1 0.5"}));
    EXPECT_EQ(trail, (std::vector<std::string>{"upgrade farm 8 1", "upgrade farm 8 2", "upgrade farm 8 3"}));

    // At the cap nothing changes.
    farm.calls.clear();
    EXPECT_FALSE(S::ApplyNextUpgrade(&farm, "farm"));
    EXPECT_EQ(S::GetUpgradeLevel("farm", 8), 3);
    EXPECT_FLOAT_EQ(S::FindUpgradeableData(&farm)->LocalBonus.LocalDropMultiplier, 2.0f);
    EXPECT_TRUE(farm.calls.empty());
    EXPECT_FALSE(S::ApplyNextUpgrade(&farm, "missing"));

    // A list that is never saved keeps level 0 and counts its first step again each time.
    EXPECT_TRUE(S::ApplyNextUpgrade(&farm, "once"));
    EXPECT_TRUE(S::ApplyNextUpgrade(&farm, "once"));
    EXPECT_EQ(S::GetUpgradeLevel("once", 8), 0);
    // The farm already had a factor of 2, and the first step counted twice more makes 2 * 2 * 2 =
    // 8.
    EXPECT_FLOAT_EQ(S::FindUpgradeableData(&farm)->LocalBonus.LocalDropMultiplier, 8.0f);
}

TEST_F(FarmBonusesTest, TheTimetableIsOnePeriodToTheEndWithTheFarmsOwnFactors) {
    MakeRules();
    S::BonusApply("rain", 0.5f, 2.0f, 0.0f, 0);
    Bonus own;
    own.LocalDropMultiplier = 1.5f;
    own.LocalTimeMultiplier = 0.8f;

    const BonusTimetable table = S::GetBonusTimetable(1000, 5000, &own);
    ASSERT_EQ(table.size(), 1u);
    // The farm's own factors are multiplied by the global ones: drop 1.5 * 2 = 3, and time 0.8 *
    // 0.5 = 0.4. Without a farm bonus only the global 2 remains, and a span of no length gives no
    // period.
    EXPECT_DOUBLE_EQ(table[0]->FinalDropMultiplier(), 3.0);
    EXPECT_FLOAT_EQ(table[0]->FinalTimeMultiplier(), 0.4f);
    EXPECT_EQ(table[0]->QuickTimeEnd(), 5000);
    EXPECT_FALSE(table[0]->IsAutomatized());
    EXPECT_DOUBLE_EQ(S::GetBonusTimetable(1000, 5000, nullptr)[0]->FinalDropMultiplier(), 2.0);
    EXPECT_TRUE(S::GetBonusTimetable(5000, 5000, &own).empty());

    const BonusTimetable alone = S::SinglePeriod(&own);
    ASSERT_EQ(alone.size(), 1u);
    // The entry is the caller's own object and not a copy. Here that object lives on the stack, so
    // the table must not delete it, and it has to outlive the table.
    EXPECT_EQ(alone[0].get(), &own);
}

TEST_F(FarmBonusesTest, ABonusMultipliesItsDropInSinglePrecisionBeforeTheSeedMultiplier) {
    MakeRules();
    Bonus bonus;
    bonus.LocalDropMultiplier = 1.1f;
    bonus.LocalTimeMultiplier = 0.7f;
    // The globals are set directly, with no recalculation, so the exact inputs are known. The seed
    // multiplier is 1 + 0.5 * 3 = 2.5.
    S::GlobalDropMultiplier = 1.3f;
    S::GlobalTimeMultiplier = 0.9f;
    S::GlobalSeedBonus = 0.5f;
    S::CurrentSeedCount = 3.0;
    // Rounding this product to float before widening gives a slightly different number than
    // multiplying in double. The comparisons are exact on purpose, so changing the order or the
    // precision of the calculation fails the test.
    const float drop = 1.1f * 1.3f;
    EXPECT_EQ(bonus.FinalDropMultiplier(), static_cast<double>(drop) * 2.5);
    EXPECT_NE(bonus.FinalDropMultiplier(), static_cast<double>(1.1f) * static_cast<double>(1.3f) * 2.5);
    EXPECT_EQ(bonus.FinalTimeMultiplier(), 0.7f * 0.9f);
}

}  // namespace
