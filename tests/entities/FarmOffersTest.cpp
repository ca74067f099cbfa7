/*
 * Pins down how upgrade lists become offers: a step is looked up by level, its price and
 * multiplier formulas are evaluated, and the result is filtered by tier, hidden flag, level cap
 * and a usable price. Tests build lists through MakeRules, store levels in the class-wide
 * UpgradeLevels under the key from GetUpgradeId, then query the rules' static functions, so levels
 * must be set before an offer is asked for. Offers are compared as text, name[level]@target=price,
 * where target -1 stands for a global list.
 */
#include <gtest/gtest.h>

#include "FarmRulesFixture.h"
#include "engine/reflect/AuthoredFields.h"

namespace {

using S = EntityFarmSettings;

class FarmOffersTest : public FarmRulesFixture {};

// With steps at 0 and 5, level 4 gets the first step and level 99 the second, while level -1 finds
// nothing. A list that starts at 3 still serves its first step for levels 0 and 2, so a late start
// leaves no gap.
TEST_F(FarmOffersTest, StepLookupServesEveryLevelFromTheLastStepAtOrBelowIt) {
    std::vector<Upgrade> twoSteps = {Step(0, BonusType::Income, "1"), Step(5, BonusType::Time, "2")};
    std::vector<Upgrade> fromThree = {Step(3, BonusType::Income, "1")};
    std::vector<Upgrade> none;
    struct Case {
        std::vector<Upgrade>* steps;
        int32_t level;
        int expected;  // index of the step, -1 for none
    };
    const Case cases[] = {{&twoSteps, 0, 0},   {&twoSteps, 4, 0},  {&twoSteps, 5, 1},  {&twoSteps, 99, 1},
                          {&twoSteps, -1, -1}, {&fromThree, 0, 0}, {&fromThree, 2, 0}, {&none, 0, -1}};
    for (const Case& c : cases) {
        Upgrade* found = S::FindValue(*c.steps, c.level);
        if (c.expected < 0) {
            EXPECT_EQ(found, nullptr) << c.level;
        } else {
            EXPECT_EQ(found, &(*c.steps)[static_cast<size_t>(c.expected)]) << c.level;
        }
    }
}

TEST_F(FarmOffersTest, AnOfferDescribesTheNextLevelButItsFormulasSeeTheCurrentOne) {
    MakeRules([](S& rules) {
        // The last argument caps the list at level 3. At the stored level 2 the price is 10 * (2 +
        // 1) = 30 and the multiplier 1 - 2 / 10 = 0.8.
        rules.Upgrades = {List("speed", 0, {Step(0, BonusType::Time, "10 * (L + 1)", "1 - L / 10")}, 3)};
    });
    S::UpgradeLevels[S::GetUpgradeId("speed")] = 2;

    S::Offer offer = S::GetNextUpgrade("speed", 0);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->UpgradeLevel, 2);
    EXPECT_EQ(offer->TargetID, -1);
    EXPECT_EQ(offer->Type, BonusType::Time);
    EXPECT_EQ(offer->Price.id(), kCoin);
    EXPECT_DOUBLE_EQ(offer->Price.Count(), 30.0);
    EXPECT_FLOAT_EQ(offer->Multiplier, 0.8f);
    EXPECT_EQ(offer->DisplayName(), "speed[2]");

    // MaxLevel - 1 still offers, MaxLevel does not, nor any level beyond it.
    EXPECT_EQ(S::GetNextUpgrade("speed", 1), nullptr);
    S::UpgradeLevels[S::GetUpgradeId("speed")] = 3;
    EXPECT_EQ(S::GetNextUpgrade("speed", 0), nullptr);
    EXPECT_EQ(S::GetNextUpgrade("missing", 0), nullptr);

    // The info of level 3 is the step bought from 2.
    S::Offer info = S::GetUpgradeInfo("speed", 3, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->UpgradeLevel, 2);
    EXPECT_EQ(S::ListAllUpgrades("speed").size(), 3u);
}

TEST_F(FarmOffersTest, AvailableOffersAreCheapestFirstAndLeaveOutHiddenAndUnnamedLists) {
    MakeOwnPlayer();
    MakeRules([](S& rules) {
        rules.Upgrades = {
            List("global", 0, {Step(0, BonusType::Income, "25", "2")}),
            List("", 0, {Step(0, BonusType::Income, "1", "2")}),
            List("hidden", 0, {Step(0, BonusType::Income, "2", "2")}),
            List("tier1", 1, {Step(0, BonusType::Income, "I * 2 + L", "2")}),
            List("tier2", 2, {Step(0, BonusType::Income, "3", "2")}),
            List("tier1secret", 1, {Step(0, BonusType::Income, "1", "2")}),
        };
        rules.Upgrades[2].IsHidden = true;
        rules.Upgrades[5].IsHidden = true;
    });
    ProbeFarmEntity* cheap = AddFarmEntity(2, 1, ItemOf(kApple));
    ProbeFarmEntity* dear = AddFarmEntity(4, 1, ItemOf(kPear));
    ProbeFarmEntity* unseeded = AddFarmEntity(6, 1, nullptr);
    dear->baseIncome = 20.0;
    S::Subscribe(cheap);
    S::Subscribe(dear);
    S::Subscribe(unseeded);
    S::UpgradeLevels[S::GetUpgradeId("tier1", 4)] = 1;

    EXPECT_EQ(Names(S::Instance()->ListAvailableUpgrades(1)), "seed_apple[0]@2=20, global[0]@-1=25, seed_pear[1]@4=41");
    // A second offset adds each list's step after the next one.
    EXPECT_EQ(S::Instance()->ListAvailableUpgrades(2).size(), 6u);
    // Hidden lists are offered only when asked for.
    EXPECT_EQ(S::GetNextUpgrades(cheap, 0, false).size(), 1u);
    // Both entries read seed_apple because a farm's offer is named after its seed, not its list;
    // the price 1 marks the hidden one.
    EXPECT_EQ(Names(S::GetNextUpgrades(cheap, 0, true)), "seed_apple[0]@2=1, seed_apple[0]@2=20");
    // Every step of a farm list, for every seeded farm of its tier.
    const S::Offers all = S::ListAllUpgrades("tier1");
    // Two seeded farms with 100 levels each; the last price is 20 * 2 + 99 = 139.
    ASSERT_EQ(all.size(), 200u);
    EXPECT_EQ(Names({all[0], all[1], all.back()}), "seed_apple[0]@2=20, seed_apple[1]@2=21, seed_pear[99]@4=139");
}

// Tier n is bit n - 1, so 0b101 admits tiers 1 and 3. Tier 0 has no bit and passes when the mask
// is 0. Tier 31 is the highest that passes: 32 and 40 fail even against -1, where every bit is
// set.
TEST_F(FarmOffersTest, ATierMaskNamesTierBitsAndAnEmptyMaskOnlyTierZero) {
    struct Case {
        int32_t mask, tier;
        bool passes;
    };
    const Case cases[] = {{0b101, 1, true}, {0b101, 2, false}, {0b101, 3, true}, {0, 0, true},    {0, 1, false},
                          {1, 0, false},    {-1, 32, false},   {-1, 40, false},  {-1, -1, false}, {-1, 31, true}};
    for (const Case& c : cases) {
        UpgradeList list;
        list.TierMask = c.mask;
        EXPECT_EQ(list.CheckTier(c.tier), c.passes) << c.mask << " " << c.tier;
    }
}

// The level is first cut to cap - 1: level 12 under cap 10 counts as 9 and lies in 5 to 10. With
// three thresholds a level beyond the last, such as 25, keeps the last pair, 10 to 20. With a
// single threshold the cap closes the upper range, and with none the range is 0 to the cap.
TEST_F(FarmOffersTest, BonusBoundsAreTheThresholdsAroundTheLevelCutBelowTheCap) {
    S* rules = MakeRules();
    struct Case {
        std::vector<int32_t> thresholds;
        int32_t level, cap;
        std::pair<int32_t, int32_t> bounds;
    };
    const Case cases[] = {
        {{5, 10, 20}, 0, 30, {0, 5}},   {{5, 10, 20}, 5, 30, {5, 10}}, {{5, 10, 20}, 25, 30, {10, 20}},
        {{5, 10, 20}, 12, 10, {5, 10}}, {{}, 7, 30, {0, 30}},          {{10}, 3, 30, {0, 10}},
        {{10}, 10, 30, {10, 30}},       {{10}, 50, 30, {10, 30}},
    };
    for (const Case& c : cases) {
        rules->FarmBonusLevels = c.thresholds;
        EXPECT_EQ(S::GetFarmBonusBounds(c.level, c.cap), c.bounds) << c.level << " " << c.cap;
    }
}

TEST_F(FarmOffersTest, ABrokenPriceWithholdsItsOfferWithOneErrorLineWhileTheOtherListsAreOffered) {
    MakeOwnPlayer();
    MakeRules([](S& rules) {
        rules.Upgrades = {
            List("broken", 0, {Step(0, BonusType::Income, "2 *", "2")}),
            List("negative", 0, {Step(0, BonusType::Income, "(0 - 1) ^ 0.5", "2")}),
            List("free", 0, {Step(0, BonusType::Income, "", "2")}),
            List("fine", 0, {Step(0, BonusType::Income, "7", "2")}),
        };
    });
    // Capturing starts after MakeRules, so that what the content check says about "2 *" on load
    // does not enter the counts below.
    engine::LogCapture log;

    // An empty formula is a valid price of 0, whereas a formula that fails is no price at all. The
    // same question is asked twice to show that a failure is not logged again.
    EXPECT_EQ(Names(S::Instance()->ListAvailableUpgrades(1)), "free[0]@-1=0, fine[0]@-1=7");
    EXPECT_EQ(Names(S::Instance()->ListAvailableUpgrades(1)), "free[0]@-1=0, fine[0]@-1=7");
    EXPECT_EQ(S::GetNextUpgrade("broken", 0), nullptr);
    EXPECT_TRUE(S::ListAllUpgrades("negative").empty());
    // The plain evaluation of the same text still gives 0 elsewhere.
    EXPECT_EQ(Expression("2 *").Evaluate(), 0.0);

    const std::vector<std::string> errors = log.Errors();
    ASSERT_GE(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "The farm upgrade list \"broken\" at level 0 has no price: the formula \"2 *\" does not evaluate; the "
              "step is not offered");
    EXPECT_EQ(errors[1],
              "The farm upgrade list \"negative\" at level 0 has no price: the formula \"(0 - 1) ^ 0.5\" gave no "
              "finite number of at least 0; the step is not offered");
    // One line per list and level: ListAllUpgrades adds the other 99 levels of "negative" only.
    EXPECT_EQ(errors.size(), 2u + 99u);
}

TEST_F(FarmOffersTest, TheVideoOfferWaitsForTheCoinsItCannotPayAndForTheIntervalSinceTheLastOne) {
    MakeOwnPlayer();
    S* rules = MakeRules([](S& r) {
        // "speed" is the one candidate, as its coins cannot be paid; "gems" is priced in another
        // currency and "cheap" is affordable, so both are turned down.
        r.Upgrades = {List("speed", 0, {Step(0, BonusType::Time, "1000000", "0.9")}),
                      List("gems", 0, {Step(0, BonusType::Time, "1", "0.9")}),
                      List("cheap", 0, {Step(0, BonusType::Time, "1", "0.9")})};
        r.Upgrades[1].Currency = kGem;
        r.Conditions.RequiredLevel = 2;
    });
    // The gate was started for the own player, and while it is closed no offer is the video offer.
    EXPECT_EQ(rules->Conditions.Owner.Get(), Player::Current());
    EXPECT_EQ(rules->SeedUpgradeConditions.Owner.Get(), Player::Current());
    EXPECT_FALSE(rules->CanShowVideo(S::GetNextUpgrade("speed", 0)));
    EXPECT_EQ(rules->_currentUpgrade, nullptr);
    rules->Conditions.RequiredLevel = 1;
    ASSERT_TRUE(rules->Conditions.Init(Player::Current()));

    EXPECT_FALSE(rules->CanShowVideo(S::GetNextUpgrade("gems", 0)));
    EXPECT_FALSE(rules->CanShowVideo(S::GetNextUpgrade("cheap", 0)));

    // The first accepted offer is held and passes again when asked for, while a second offer
    // object for the same step is refused until ClearCurrentUpgrade releases the first.
    S::Offer offer = S::GetNextUpgrade("speed", 0);
    EXPECT_TRUE(rules->CanShowVideo(offer));
    EXPECT_TRUE(rules->CanShowVideo(offer));
    EXPECT_FALSE(rules->CanShowVideo(S::GetNextUpgrade("speed", 0)));
    rules->ClearCurrentUpgrade();

    Clocks::time = 1'000'000;
    rules->SetPrevTimeForAds();
    // The wait is 28800 units of Clocks::time with an inclusive end: 28799 is too early, one more
    // is enough.
    Clocks::time += 28799;
    EXPECT_FALSE(rules->CanShowVideo(offer));
    Clocks::time += 1;
    EXPECT_TRUE(rules->CanShowVideo(offer));
}

// A farm's key is the name's key plus the farm id plus 1, so id 7 adds 8 and the plain name adds
// nothing. A negative key counts up through zero: -19413 + 65536 = 46123.
TEST_F(FarmOffersTest, TheKeyOfAListNameIsItsStableHashAndAFarmKeyWrapsAround) {
    // Profiles store these numbers: they must never change for a name.
    EXPECT_EQ(S::GetUpgradeId("farm_income"), 596608717);
    EXPECT_EQ(S::GetUpgradeId("farm_income", 7), 596608717 + 8);
    EXPECT_EQ(S::GetUpgradeId("list76792"), -19413);
    EXPECT_EQ(S::GetUpgradeId("list76792", 65535), 46123);
    EXPECT_EQ(S::GetUpgradeId(""), 0);

    S::UpgradeLevels[S::GetUpgradeId("farm_income", 7)] = 4;
    EXPECT_EQ(S::GetUpgradeLevel("farm_income", 7), 4);
    EXPECT_EQ(S::GetUpgradeLevel("farm_income", 8), 0);
    EXPECT_EQ(S::GetUpgradeLevel("farm_income"), 0);
}

// Numbers match loosely and the currency strictly: a price off by 0.4 and a multiplier off by
// 0.005 are still equal, a multiplier off by 0.02 is not.
TEST_F(FarmOffersTest, AnOfferEqualsAnotherWithinItsTolerancesAndHashesItsFields) {
    UpgradeCached a("speed");
    a.UpgradeLevel = 2;
    a.Price = Item(kCoin, 10.0);
    a.Multiplier = 0.5f;
    UpgradeCached b = a;
    b.Price = Item(kCoin, 10.4);
    b.Multiplier = 0.505f;
    EXPECT_TRUE(a.Equals(b));
    EXPECT_EQ(a.GetHashCode(), UpgradeCached(a).GetHashCode());
    b.Multiplier = 0.52f;
    EXPECT_FALSE(a.Equals(b));
    b = a;
    b.Price = Item(kGem, 10.0);
    EXPECT_FALSE(a.Equals(&b));
    b = a;
    b.UpgradeLevel = 3;
    EXPECT_NE(a.GetHashCode(), b.GetHashCode());

    ProbeFarm farm;
    farm.id = 12;
    farm.production = ItemOf(kApple);
    UpgradeCached targeted("speed", &farm);
    EXPECT_EQ(targeted.TargetID, 12);
    EXPECT_EQ(targeted.DisplayName(), "seed_apple[0]");
    targeted.SetTarget(nullptr);
    EXPECT_EQ(targeted.TargetID, 12);
}

// A farm-scoped list occupies a run of keys, one for each farm id above the name's key, so it
// collides with a list whose key can fall into that run. The hashes of the two upgrade names lie
// close enough for that.
TEST_F(FarmOffersTest, ContentChecksReportEachFaultAndTheRestLoads) {
    engine::LogCapture log;
    S* rules = MakeRules([](S& r) {
        r.SeedItem = 999;
        r.RarityMask = 2;  // the pear carries no fruit tag
        r.Upgrades = {List("upgrade_2694", 1, {Step(0, BonusType::Income, "(3 +", "2")}),
                      List("upgrade_948", 0, {Step(0, BonusType::Income, "1", "2")}),
                      List("other", 0, {Step(0, BonusType::Income, "1", "2")})};
    });
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "The farm rules' SeedItem 999 names no item",
                  "The price formula \"(3 +\" of the farm upgrade list \"upgrade_2694\" at level 0 does not parse; "
                  "that step is never offered",
                  "The farm upgrade lists \"upgrade_2694\" and \"upgrade_948\" can store their levels under the same "
                  "key; rename one of them"}));
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"The seed \"seed_pear\" has no rarity tag within "
                                                        "RarityMask; its rarity is 0"}));
    EXPECT_EQ(S::GetSeedRarity(ItemOf(kPear)), 0);
    EXPECT_EQ(S::GetSeedRarity(ItemOf(kApple)), 1);
    EXPECT_NE(rules->FindList("other"), nullptr);
    EXPECT_NE(S::GetNextUpgrade("other", 0), nullptr);

    // Two farm-scoped lists meet as well; distinct global names do not.
    log.Clear();
    // Seed item, mask and formula are put right, which leaves the key collision as the one error.
    // Masks 1 and 4 share no tier, yet the lists still collide, because keys are built from farm
    // ids and not from tiers.
    rules->SeedItem = kCandy;
    rules->RarityMask = 6;
    rules->Upgrades[1].TierMask = 4;
    rules->Upgrades[0].List[0].Price.Formula("1");
    rules->CheckContent();
    EXPECT_EQ(log.Errors().size(), 1u);
    rules->Upgrades[0].TierMask = 0;
    rules->Upgrades[1].TierMask = 0;
    log.Clear();
    rules->CheckContent();
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(FarmOffersTest, AnAuthoredPriceThatDoesNotParseStaysBrokenSoItsStepIsNeverFree) {
    MakeOwnPlayer();
    engine::LogCapture log;
    S* rules = MakeRules([](S& r) {
        // A failed ASSERT here returns from the lambda and not from the test; the size check after
        // MakeRules is what stops the test before it indexes into Upgrades.
        ASSERT_TRUE(engine::AuthoredFields::Overwrite(r, R"({"Upgrades": [
            {"Name": "broken", "Currency": 0, "List": [{"Level": 0, "Type": "Income", "Price": "5 *", "Multiplier": "2"}]},
            {"Name": "free", "Currency": 0, "List": [{"Level": 0, "Type": "Income", "Multiplier": "2"}]}]})"));
    });
    ASSERT_EQ(rules->Upgrades.size(), 2u);
    // The text survives loading although it does not parse. Were it dropped, the step would cost 0
    // like the one in "free", which has no Price field.
    EXPECT_EQ(rules->Upgrades[0].List[0].Price.Formula(), "5 *");
    EXPECT_EQ(rules->Upgrades[0].List[0].Type, BonusType::Income);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"The price formula \"5 *\" of the farm upgrade list \"broken\" "
                                                      "at level 0 does not parse; that step is never offered"}));
    EXPECT_EQ(Names(rules->ListAvailableUpgrades(1)), "free[0]@-1=0");
}

}  // namespace
