/*
 * Checks how upgrade levels are taken, set and cleared, and what each way does to bonuses,
 * one-time effects and listeners. An offer carries a list name, a level and a target, and
 * ApplyUpgrade compares that level with the stored one: lower is refused, equal takes the next
 * step, higher jumps to it. Two probe farms and the rules' events write into one trail, so the
 * order across farms and events can be compared as a single list. Levels put straight into
 * UpgradeLevels bring no bonus with them, which several tests use to see whether a rebuild took
 * place.
 */
#include <gtest/gtest.h>

#include "FarmRulesFixture.h"
#include "screens/return/UIReturnInterface.h"
#include "tests/support/Windows.h"

namespace {

using S = EntityFarmSettings;

class FarmUpgradesApplyTest : public FarmRulesFixture {
protected:
    // The count of window openings outlives a test object, so it is cleared here and again in the
    // destructor.
    FarmUpgradesApplyTest() {
        testsupport::AddWindow<UIReturnInterface>("Return");
        UIReturnInterface::ResetForTests();
    }
    ~FarmUpgradesApplyTest() override { UIReturnInterface::ResetForTests(); }

    std::vector<std::string> trail;
    ProbeFarm first, second;

    // Two registered farms whose calls join the events in one trail.
    void FollowFarmsAndEvents() {
        // Different ids let the trail tell the farms apart. Both keep the default tier, which the
        // "farm" lists below are made for.
        first.id = 2;
        second.id = 4;
        S::Subscribe(&first);
        S::Subscribe(&second);
        // Joined after registering, so calls made while subscribing stay out of the trail.
        first.shared = second.shared = &trail;
        S::OnBonusApplied.Subscribe([this](const std::string& name, Bonus*) { trail.push_back("applied " + name); });
        S::OnUpgradeApplied.Subscribe([this](const std::string& name, int32_t id, int32_t level) {
            trail.push_back("upgrade " + name + " " + std::to_string(id) + " " + std::to_string(level));
        });
    }

    // Sets just the fields these tests need. A target of -1 means a global list, the same id the
    // upgrade event reports for one.
    static std::shared_ptr<UpgradeCached> Offer(std::string name, int32_t level, int32_t target = -1) {
        auto offer = std::make_shared<UpgradeCached>(std::move(name));
        offer->UpgradeLevel = level;
        offer->TargetID = target;
        return offer;
    }

    // A global list whose first two levels double the drop and whose later levels each skip L hours.
    void MakeBoostRules(int32_t maxLevel = 100) {
        MakeRules([&](S& rules) {
            rules.Upgrades = {List("boost", 0,
                                   {Step(0, BonusType::Income, "1", "2"), Step(2, BonusType::OnceTimeSkip, "1", "L")},
                                   maxLevel)};
        });
    }
};

TEST_F(FarmUpgradesApplyTest, AnOfferAtTheCurrentLevelTakesTheNextStepThenTellsOfTheBonusAndTheUpgrade) {
    MakeBoostRules();
    // Set before the recording starts, so the trail holds just the effects of the offer.
    S::SetUpgradeLevel("boost", 2);
    FollowFarmsAndEvents();

    // The offer goes from level 2 to 3. The step in force at the level being left is the time skip
    // with L = 2, so each farm skips 2 hours, or 7200 seconds. The drop stays at 2 x 2 from levels
    // 0 and 1, so no farm hears of a drop change.
    EXPECT_TRUE(S::ApplyUpgrade(Offer("boost", 2).get()));
    EXPECT_EQ(S::GetUpgradeLevel("boost"), 3);
    EXPECT_FLOAT_EQ(S::GlobalDropMultiplier, 4.0f);
    // Level 2 was passed: its one-time effect runs on every farm, first registered first.
    EXPECT_EQ(trail, (std::vector<std::string>{"2 skip 7200", "4 skip 7200", "applied boost", "upgrade boost -1 3"}));
}

TEST_F(FarmUpgradesApplyTest, AnOfferThatSkipsLevelsSetsItsLevelRunsEveryPassedEffectAndRebuildsTheBonus) {
    MakeBoostRules();
    // Stored without its bonus, so only a rebuild makes one.
    S::UpgradeLevels[S::GetUpgradeId("boost")] = 2;
    FollowFarmsAndEvents();
    engine::LogCapture log;

    // Levels 2, 3 and 4 are passed, giving skips of 2, 3 and 4 hours: 7200, 10800 and 14400
    // seconds. The level ends at the offer's 5 and not one above it.
    EXPECT_TRUE(S::ApplyUpgrade(Offer("boost", 5).get()));
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"Skipping upgrade levels from 2 to 5"}));
    EXPECT_EQ(S::GetUpgradeLevel("boost"), 5);
    ASSERT_NE(S::BonusGet("boost"), nullptr);
    EXPECT_FLOAT_EQ(S::BonusGet("boost")->LocalDropMultiplier, 4.0f);
    EXPECT_FLOAT_EQ(S::GlobalDropMultiplier, 4.0f);
    // Each level's skip reaches both farms before the next level starts, and the rebuilt bonus is
    // announced after all skips. The drop change goes to the farms in reverse order of
    // registration, while the skips go in that order.
    EXPECT_EQ(trail, (std::vector<std::string>{"2 skip 7200", "4 skip 7200", "2 skip 10800", "4 skip 10800",
                                               "2 skip 14400", "4 skip 14400", "4 drop 1 4", "2 drop 1 4",
                                               "applied boost", "upgrade boost -1 5"}));
}

TEST_F(FarmUpgradesApplyTest, RefusedOffersWriteTheirErrorAndChangeNothing) {
    MakeBoostRules();
    S::SetUpgradeLevel("boost", 2);
    // No farm 14 is registered; the level exists in the map alone.
    S::UpgradeLevels[S::GetUpgradeId("boost", 14)] = 1;
    FollowFarmsAndEvents();
    trail.clear();
    engine::LogCapture log;

    EXPECT_FALSE(S::ApplyUpgrade(Offer("boost", 1).get()));
    // The level is checked before the farm is looked up, so a low offer for the unknown farm gets
    // the level error. The next offer equals the stored level 1, passes that check and fails on
    // the missing farm.
    EXPECT_FALSE(S::ApplyUpgrade(Offer("boost", 0, 14).get()));
    EXPECT_FALSE(S::ApplyUpgrade(Offer("boost", 1, 14).get()));
    // No offer is refused without a message, hence three errors for four calls.
    EXPECT_FALSE(S::ApplyUpgrade(nullptr));
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"Trying to apply upgrade of lower level",
                                        "Trying to apply upgrade of lower level", "No upgradeable with id 14 found!"}));
    EXPECT_EQ(S::GetUpgradeLevel("boost"), 2);
    EXPECT_EQ(S::GetUpgradeLevel("boost", 14), 1);
    EXPECT_TRUE(trail.empty());
}

TEST_F(FarmUpgradesApplyTest, ANeverSavedListStaysAtLevelZeroAndCountsItsFirstStepEachTime) {
    MakeRules([](S& rules) {
        rules.Upgrades = {List("rush", 0, {Step(0, BonusType::Time, "1", "0.5")})};
        rules.Upgrades[0].Persistance = UpgradePersistance::NotSaved;
    });
    EXPECT_TRUE(S::ApplyNextUpgrade("rush"));
    EXPECT_TRUE(S::ApplyNextUpgrade("rush"));
    EXPECT_EQ(S::GetUpgradeLevel("rush"), 0);
    // The level stays at 0 while the bonus keeps growing: each call multiplies by the first step
    // again, 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(S::BonusGet("rush")->LocalTimeMultiplier, 0.25f);
    EXPECT_FLOAT_EQ(S::GlobalTimeMultiplier, 0.25f);
}

TEST_F(FarmUpgradesApplyTest, ATimeSkipStepSkipsEveryFarmByItsHoursAndOpensTheReturnWindowOnceWhenAsked) {
    struct Case {
        const char* hours;
        bool window;
        std::string skip;
    };
    // 1.5 hours are 5400 seconds. 0.0001 hours are 0.36 seconds, which becomes a skip of 0, and
    // the farms and the window are still called for it.
    for (const Case& c :
         {Case{"1.5", true, "skip 5400"}, Case{"0.0001", true, "skip 0"}, Case{"1.5", false, "skip 5400"}}) {
        SCOPED_TRACE(c.hours);
        // The rules and their registered farms are shared by all cases, so without this reset the
        // farms would be registered again on top of the last case.
        ResetRules();
        UIReturnInterface::ResetForTests();
        trail.clear();
        first.calls.clear();
        second.calls.clear();
        MakeRules(
            [&](S& rules) { rules.Upgrades = {List("skip", 0, {Step(0, BonusType::OnceTimeSkip, "1", c.hours)})}; });
        FollowFarmsAndEvents();
        EXPECT_TRUE(S::ApplyNextUpgrade(S::Instance()->FindList("skip"), c.window));
        EXPECT_EQ(first.calls, (std::vector<std::string>{c.skip}));
        EXPECT_EQ(second.calls, (std::vector<std::string>{c.skip}));
        // One opening for the whole step, although two farms were skipped.
        EXPECT_EQ(UIReturnInterface::OpenCount(), c.window ? 1 : 0);
    }
}

TEST_F(FarmUpgradesApplyTest, EveryNextStepFormStopsAtMaxLevelAndChangesNothing) {
    MakeRules([](S& rules) {
        rules.Upgrades = {
            List("boost", 0, {Step(0, BonusType::Income, "1", "2"), Step(1, BonusType::OnceTimeSkip, "1", "1")}, 2),
            List("farm", 1, {Step(0, BonusType::Income, "1", "2"), Step(1, BonusType::OnceTimeSkip, "1", "1")}, 2),
            List("empty", 0, {})};
    });
    // One list stands exactly at its maximum of 2 and the other above it, since a stored level can
    // be higher than the list allows.
    S::UpgradeLevels[S::GetUpgradeId("boost")] = 2;
    S::UpgradeLevels[S::GetUpgradeId("farm", 2)] = 3;
    FollowFarmsAndEvents();
    trail.clear();
    // Remembered to show that a refused farm step leaves the farm's own bonus alone.
    const float drop = S::FindUpgradeableData(&first)->LocalBonus.LocalDropMultiplier;

    EXPECT_FALSE(S::ApplyNextUpgrade("boost"));
    EXPECT_FALSE(S::ApplyNextUpgrade(S::Instance()->FindList("boost"), true));
    EXPECT_FALSE(S::ApplyNextUpgrade(&first, "farm"));
    // Both offers carry the stored level, so they pass the level check and ask for the next step;
    // it is the maximum that refuses them.
    EXPECT_FALSE(S::ApplyUpgrade(Offer("boost", 2).get()));
    EXPECT_FALSE(S::ApplyUpgrade(Offer("farm", 3, 2).get()));
    EXPECT_EQ(S::GetUpgradeLevel("boost"), 2);
    EXPECT_EQ(S::GetUpgradeLevel("farm", 2), 3);
    // Still missing, because the level was stored directly and a refused step does not rebuild the
    // bonus.
    EXPECT_EQ(S::BonusGet("boost"), nullptr);
    EXPECT_FLOAT_EQ(S::FindUpgradeableData(&first)->LocalBonus.LocalDropMultiplier, drop);
    EXPECT_TRUE(trail.empty());
    EXPECT_EQ(UIReturnInterface::OpenCount(), 0);

    // An offer whose list has no step applies nothing and is not paid for.
    EXPECT_FALSE(S::ApplyUpgrade(Offer("empty", 0).get()));
    EXPECT_EQ(S::GetUpgradeLevel("empty"), 0);
}

TEST_F(FarmUpgradesApplyTest, SettingLevelsDirectlyRebuildsTheBonusAndZeroRemovesTheKey) {
    MakeBoostRules();
    FollowFarmsAndEvents();
    S::SetUpgradeLevel("boost", 1);
    EXPECT_FLOAT_EQ(S::GlobalDropMultiplier, 2.0f);
    S::SetUpgradeLevel("boost", 0);
    EXPECT_FALSE(S::UpgradeLevels.contains(S::GetUpgradeId("boost")));
    EXPECT_FLOAT_EQ(S::GlobalDropMultiplier, 1.0f);
    // Going back to 0 raises the upgrade event as well, with the new level in it.
    EXPECT_EQ(trail.back(), "upgrade boost -1 0");
}

TEST_F(FarmUpgradesApplyTest, ClearingAFarmsUpgradesAlsoClearsTheNonPermanentGlobalLevels) {
    MakeRules([](S& rules) {
        rules.Upgrades = {List("boost", 0, {Step(0, BonusType::Income, "1", "2")}),
                          List("kept", 0, {Step(0, BonusType::Income, "1", "3")}),
                          List("farm", 1, {Step(0, BonusType::Income, "1", "2")})};
        rules.Upgrades[1].Persistance = UpgradePersistance::Permanent;
    });
    FollowFarmsAndEvents();
    S::SetUpgradeLevel("boost", 1);
    S::SetUpgradeLevel("kept", 1);
    S::SetUpgradeLevel(&first, "farm", 1);
    S::SetUpgradeLevel(&second, "farm", 1);

    // Given a farm, the call clears that farm's levels and the global ones that are not permanent;
    // the other farm keeps its level.
    S::ClearNonParmanentUpgrades(&first);
    EXPECT_EQ(S::GetUpgradeLevel("farm", 2), 0);
    EXPECT_EQ(S::GetUpgradeLevel("farm", 4), 1);
    EXPECT_EQ(S::GetUpgradeLevel("boost"), 0);
    EXPECT_EQ(S::BonusGet("boost"), nullptr);
    EXPECT_EQ(S::GetUpgradeLevel("kept"), 1);
    // The drop was 2 x 3 = 6, and losing "boost" leaves the 3 of the permanent list.
    EXPECT_FLOAT_EQ(S::GlobalDropMultiplier, 3.0f);

    // Without a farm it clears the levels of all farms, and the permanent global level still
    // stays.
    S::ClearNonParmanentUpgrades();
    EXPECT_EQ(S::GetUpgradeLevel("farm", 4), 0);
    EXPECT_EQ(S::GetUpgradeLevel("kept"), 1);
}

}  // namespace
