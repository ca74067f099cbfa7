/*
 * Checks when a player is given a free lootbox, by two routes: collecting farm coins and watching
 * a rewarded video. A collection is rolled on a later frame against a chance that grows as the
 * collected coins pass a threshold, while a video is rolled at once against a chance set by an
 * upgrade level. Both draw from the scripted random source, so a test queues the draw first, fires
 * the event, then counts draws and boxes. The static events are shared state that the fixture
 * clears around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LootboxFixture.h"

namespace {

using Names = std::vector<std::string>;

// Free boxes over one registered farm whose collected coins the test sets.
class LootboxFreeBoxTest : public LootboxFixture {
protected:
    // The player and the farm must exist before the controller, which starts within
    // MakeController. The configure callback runs while its object is still inactive, so
    // conditions and formulas are set before it wakes.
    LootboxController* Start(const std::function<void(LootboxController&)>& configure = {}) {
        MakeOwn();
        EntityFarmSettings::Subscribe(&farm);
        return MakeController(configure);
    }
    static void Collect() { Extensions::Execute(EntityFarm::OnGlobalCoinsCollected, nullptr); }
    static void Video(bool success) { Extensions::Execute(AdsVelmora::OnVideoShown, success, "rewarded", "item"); }

    ProbeFarm farm;
};

TEST_F(LootboxFreeBoxTest, ANewProfileRollsOnlyOnceTheMarketHasReset) {
    LootboxController* controller = Start();
    farm.collected = 1000.0;
    Collect();
    Frames(3);
    EXPECT_TRUE(random.FloatDraws().empty());
    EXPECT_EQ(controller->LootboxChance(), 0.0);

    // The default threshold is twice the collected coins plus the goods, so the chance starts below 0.
    own->Items->AddItem(Item::CandyID(), 10.0);
    Extensions::Execute(EntityMarket::OnReset);
    // Twice 1000 coins plus the 10 candies gives 2010, which makes the chance about -0.5. Even the
    // lowest draw, 0, therefore loses below.
    EXPECT_EQ(controller->lootboxKoef, 2010.0);
    EXPECT_DOUBLE_EQ(controller->LootboxChance(), (1000.0 - 2010.0) / 2010.0);
    random.QueueFloat(0.0f);
    Collect();
    Frames(2);
    ASSERT_EQ(random.FloatDraws().size(), 1u);
    EXPECT_EQ(random.FloatDraws()[0].a, 0.0f);
    EXPECT_EQ(random.FloatDraws()[0].b, 1.0f);
    EXPECT_EQ(Count(kFree), 0.0);

    // Past twice the threshold every draw wins.
    farm.collected = 4021.0;
    // (4021 - 2010) / 2010 is just over 1, and draws end at 1.
    EXPECT_GT(controller->LootboxChance(), 1.0);
}

TEST_F(LootboxFreeBoxTest, CollectionsWithinASecondOfARollDoNotRoll) {
    LootboxController* controller = Start();
    controller->lootboxKoef = 500.0;
    farm.collected = 600.0;  // a chance of 0.2
    random.QueueFloats({0.5f, 0.5f});
    Collect();
    EXPECT_TRUE(random.FloatDraws().empty()) << "the roll waits a frame";
    Frames(1);
    EXPECT_EQ(random.FloatDraws().size(), 1u);
    Collect();
    // Twenty frames of 0.05 bring the time since the roll to one second, and there is still a
    // single draw. Two more frames pass that second, so the last collection rolls again.
    Frames(10, 0.05f);
    Collect();
    Frames(10, 0.05f);
    EXPECT_EQ(random.FloatDraws().size(), 1u);
    Frames(2, 0.05f);
    Collect();
    Frames(1);
    EXPECT_EQ(random.FloatDraws().size(), 2u);
    EXPECT_EQ(Count(kFree), 0.0);
}

TEST_F(LootboxFreeBoxTest, AChanceAboveOneWinsEveryRollAndEachWinRaisesTheThreshold) {
    // A threshold of a tenth of the collected coins keeps the chance at 9 after every recompute.
    LootboxController* controller = Start([](LootboxController& c) { c.lootboxChanceKoef.Formula("C / 10"); });
    farm.collected = 100.0;
    Extensions::Execute(EntityMarket::OnReset);
    ASSERT_EQ(controller->lootboxKoef, 10.0);
    ItemEvents events(*own->Items);
    for (int roll = 1; roll <= 3; ++roll) {
        // Before the win the threshold is still a tenth of the previous sum: in the first pass
        // 1000 coins against 10 give a chance of 99. The win then raises the threshold to 100.
        farm.collected *= 10.0;
        random.QueueFloat(1.0f);
        Collect();
        Frames(1);
        // These 1.25 seconds outlast the one-second pause; without them the next collection would
        // not roll.
        Frames(25, 0.05f);
        EXPECT_EQ(Count(kFree), roll);
        EXPECT_EQ(controller->lootboxKoef, farm.collected / 10.0);
    }
    EXPECT_EQ(events.lines.back(), "end 9 1 Message");
}

TEST_F(LootboxFreeBoxTest, AfterAVideoTheChanceFollowsTheUpgradeLevel) {
    Start([](LootboxController& c) { c.FreeBonusConditions.RequiredLevel = 1; });
    struct Case {
        int32_t level;
        float draw;
        bool wins;
    };
    double expected = 0.0;
    // A draw equal to the chance wins: 0.3 passes at level 0 and 0.31 does not, 0.8 passes at
    // level 1 and 0.81 does not. From level 2 on even a draw of 1 wins.
    for (const Case& c : {Case{0, 0.3f, true}, Case{0, 0.31f, false}, Case{1, 0.8f, true}, Case{1, 0.81f, false},
                          Case{2, 1.0f, true}, Case{5, 1.0f, true}}) {
        EntityFarmSettings::UpgradeLevels[EntityFarmSettings::GetUpgradeId("town_income")] = c.level;
        random.QueueFloat(c.draw);
        Video(true);
        if (c.wins) ++expected;
        EXPECT_EQ(Count(kFree), expected) << c.level << " " << c.draw;
    }
    // A skipped video draws nothing.
    const size_t draws = random.FloatDraws().size();
    Video(false);
    EXPECT_EQ(random.FloatDraws().size(), draws);
}

TEST_F(LootboxFreeBoxTest, WhileTheConditionsAreClosedNothingIsGiven) {
    LootboxController* controller = Start([](LootboxController& c) { c.FreeBonusConditions.RequiredLevel = 2; });
    EXPECT_EQ(EntityFarm::OnGlobalCoinsCollected.Count(), 0u);
    // This draw is not consumed while the gate is closed. It stays queued and decides the video
    // shown after the level rises.
    random.QueueFloat(0.0f);
    Video(true);
    EXPECT_TRUE(random.FloatDraws().empty());

    own->level(2);
    EXPECT_EQ(EntityFarm::OnGlobalCoinsCollected.Count(), 1u);
    Video(true);
    EXPECT_EQ(Count(kFree), 1.0);

    // The gate opens again after every load; the collection handler stays single.
    own->Save(true);
    // A second subscription on reload would make the count 2 and let one collection ask for two
    // rolls.
    own->Load(std::nullopt, false);
    Frames(5);
    ASSERT_TRUE(own->Loaded()) << own->LastLoadError;
    EXPECT_TRUE(controller->FreeBonusConditions.IsUnlocked());
    EXPECT_EQ(EntityFarm::OnGlobalCoinsCollected.Count(), 1u);
}

}  // namespace
