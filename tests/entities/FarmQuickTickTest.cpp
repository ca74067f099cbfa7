/*
 * Checks how elapsed quick ticks reach the farms. OnTickGlobal compares Clocks::QuickTime with
 * timeBeforePause: a small gap gives the subscribed farms a plain tick, a larger one builds a
 * bonus timetable and lets them simulate it before ended bonuses are removed. A test therefore
 * sets QuickTime first and then calls OnTickGlobal. Periods are compared as text: drop multiplier,
 * time multiplier, end tick.
 */
#include <gtest/gtest.h>

#include "FarmRulesFixture.h"

namespace {

using S = EntityFarmSettings;

class FarmQuickTickTest : public FarmRulesFixture {
protected:
    // QuickTime is global, so the value found is put back for the tests that follow.
    FarmQuickTickTest() { previousQuickTime = Clocks::QuickTime; }
    ~FarmQuickTickTest() override { Clocks::QuickTime = previousQuickTime; }

    // Rules whose seed multiplier is 1.5 and whose untimed global drop is 1.5.
    void MakeTimetableRules() {
        // The seed multiplier is 1 + 0.25 * 2 = 1.5. The market's end of 0 marks it as untimed,
        // and together they give a drop of 1.5 * 1.5 = 2.25.
        MakeRules([](S& rules) { rules.BaseSeedBonus = 0.25f; });
        S::CurrentSeedCount = 2.0;
        S::BonusApply("market", 1.0f, 1.5f, 0.0f, 0);
    }
    static std::vector<std::string> Periods(const BonusTimetable& table) {
        std::vector<std::string> text;
        for (const auto& period : table)
            text.push_back(ProbeFarm::Period(*period));
        return text;
    }

    std::vector<std::string> trail;
    int64_t previousQuickTime = 0;
};

TEST_F(FarmQuickTickTest, TheTimetableSplitsAtTheEndsOfTheTimedBonusesWithTheMultipliersInForce) {
    struct Case {
        const char* name;
        int64_t rainEnd;  // 0: no rain
        int64_t from, to;
        bool local;
        std::vector<std::string> periods;
    };
    // Rain doubles the drop to 4.5 and halves the time. Local factors multiply on top: 4.5 * 1.5 =
    // 6.75 and 0.5 * 0.75 = 0.375. An end outside the span adds no split.
    const Case cases[] = {
        {"no timed bonus", 0, 1000, 5000, false, {"2.25 1 5000"}},
        {"rain ends inside", 3000, 1000, 5000, false, {"4.5 0.5 3000", "2.25 1 5000"}},
        {"rain ends after", 9000, 1000, 5000, false, {"4.5 0.5 5000"}},
        {"rain ended before from", 500, 1000, 5000, false, {"4.5 0.5 5000"}},
        {"from is to", 0, 1000, 1000, false, {}},
        {"from is to under rain", 3000, 1000, 1000, false, {}},
        {"local factors", 3000, 1000, 5000, true, {"6.75 0.375 3000", "3.375 0.75 5000"}},
    };
    Bonus own;
    own.LocalDropMultiplier = 1.5f;
    own.LocalTimeMultiplier = 0.75f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRules();
        MakeTimetableRules();
        if (c.rainEnd > 0) S::BonusApply("bRain", 0.5f, 2.0f, 0.0f, c.rainEnd);
        EXPECT_EQ(Periods(S::GetBonusTimetable(c.from, c.to, c.local ? &own : nullptr)), c.periods);
    }
}

TEST_F(FarmQuickTickTest, EachBonusEndRecomputesFromTheBonusesThatOutlastIt) {
    MakeTimetableRules();
    // The seed multiplier 2 times the market's 1.5 and the rain's 2 gives 6, and 3 once the rain
    // ends. The end at 2000 splits the table although both multipliers stay the same.
    S::BonusApply("bRain", 1.0f, 2.0f, 0.0f, 3000);
    S::BonusApply("rush", 0.5f, 1.0f, 0.0f, 4000);
    // The seed bonus of a timed bonus stays for the whole table: the seed multiplier is 2 throughout.
    S::BonusApply("seedy", 1.0f, 1.0f, 0.25f, 2000);
    EXPECT_EQ(Periods(S::GetBonusTimetable(1000, 5000, nullptr)),
              (std::vector<std::string>{"6 0.5 2000", "6 0.5 3000", "3 0.5 4000", "3 1 5000"}));
}

TEST_F(FarmQuickTickTest, AGapBelowThreeQuickTicksTicksTheFarmsAndAGapOfThreeCatchesUp) {
    MakeRules([](S& rules) { rules.Upgrades = {List("farm", 1, {Step(0, BonusType::Income, "1", "2")})}; });
    ProbeFarm first, second;
    first.id = 2;
    second.id = 4;
    // One level of the list doubles farm 4's drop, so its periods read 6 and 2 where farm 2 has 3
    // and 1.
    S::UpgradeLevels[S::GetUpgradeId("farm", 4)] = 1;
    S::Subscribe(&first);
    S::Subscribe(&second);
    first.shared = second.shared = &trail;
    S::BonusApply("bRain", 0.5f, 3.0f, 0.0f, 1004);

    struct Step {
        int64_t now;
        std::vector<std::string> calls;
    };
    // From 1002 to 1005 the gap is 3: both farms simulate, then hear of the time change, then of
    // the drop change, each with old and new value. Farms are served in reverse order of
    // subscribing. At 900 the clock has gone back; the negative gap counts as a small one and
    // timeBeforePause follows it down.
    S::timeBeforePause = 1000;
    for (const Step& step :
         {Step{1002, {"4 tick", "2 tick"}},
          Step{1005, {"4 simulate 2", "2 simulate 2", "4 time 0.5 1", "2 time 0.5 1", "4 drop 6 2", "2 drop 3 1"}},
          Step{900, {"4 tick", "2 tick"}}, Step{901, {"4 tick", "2 tick"}}}) {
        SCOPED_TRACE(step.now);
        trail.clear();
        Clocks::QuickTime = step.now;
        S::OnTickGlobal();
        EXPECT_EQ(trail, step.calls);
        EXPECT_EQ(S::timeBeforePause, step.now);
        if (step.now == 1005) {
            // One table for both, each with its own factors; the rain is gone once it was counted, and the
            // farms hear of it after their catch-up.
            EXPECT_EQ(second.periods, (std::vector<std::string>{"6 0.5 1004", "2 1 1005"}));
            EXPECT_EQ(first.periods, (std::vector<std::string>{"3 0.5 1004", "1 1 1005"}));
            EXPECT_EQ(S::BonusGet("bRain"), nullptr);
        }
    }
}

TEST_F(FarmQuickTickTest, TheFirstTickOfARunCatchesUpFromQuickTimeZero) {
    MakeRules();
    ProbeFarm farm;
    S::Subscribe(&farm);
    Clocks::QuickTime = 123456;
    S::OnTickGlobal();
    EXPECT_EQ(farm.calls, (std::vector<std::string>{"simulate 1"}));
    EXPECT_EQ(farm.periods, (std::vector<std::string>{"1 1 123456"}));
}

}  // namespace
