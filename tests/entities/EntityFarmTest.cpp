/*
 * Drives EntityFarm through purchase, seeding, production, catch-up, levelling and saving, on a
 * clock that the tests move by hand. Ticks advances the quick-tick clock, and a farm credits
 * finished cycles when its OnTick or SimulateProduction runs, so most tests move time first and
 * then call one of these. NewFarm gives a farm that is for sale, SeededFarm one that is bought and
 * growing. Many expected numbers rest on the same base: 1000 coins at the start, a farm price of
 * 100, and a cycle of 10 quick ticks that earns 10 coins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FarmFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "player/Player.h"

namespace {

class EntityFarmTest : public FarmFixture {};

// ---- life cycle ----

TEST_F(EntityFarmTest, AFarmGoesFromForSaleToBoughtSeededRunningAndWaiting) {
    EntityFarm* farm = NewFarm();
    // One list takes the lines of all three callbacks, so the check at the end proves their order
    // and not just how often each fired.
    std::vector<std::string> seen;
    farm->OnProduceBegin.Subscribe([&] { seen.push_back("begin"); });
    farm->OnProduceFinish.Subscribe([&] { seen.push_back("finish"); });
    farm->OnCoinsCollected.Subscribe([&] { seen.push_back("collected"); });
    EXPECT_FALSE(farm->IsBuyed());
    EXPECT_EQ(farm->PriceForBuy(), 100);

    TapOn(farm);  // for sale: bought and seeded with its only seed
    EXPECT_TRUE(farm->IsBuyed());
    EXPECT_EQ(farm->PriceForBuy(), 0);
    EXPECT_EQ(Owned(kCoin), 900);
    EXPECT_EQ(Owned(kApple), 1) << "the first seed card comes with the farm";
    ASSERT_NE(farm->ActiveRecipe(), nullptr);
    EXPECT_EQ(farm->ActiveRecipe()->Production, kApple);
    EXPECT_TRUE(farm->IsActive()) << "a seed starts a cycle at once";
    EXPECT_EQ(farm->Duration(), 10);
    EXPECT_EQ(farm->TotalIncome(), 10);
    EXPECT_TRUE(Bounced(farm));

    const int64_t started = farm->timerStart;
    Ticks(3);
    TapOn(farm);  // running with an empty store: the first stage takes the tap
    EXPECT_FALSE(Bounced(farm));
    EXPECT_EQ(farm->timerStart, started);

    Ticks(6);
    farm->OnTick();
    EXPECT_EQ(farm->CoinsStored, 0) << "nine of ten ticks";
    // The cycle is now 49 ticks old, enough for four, and OnTick runs twice. The store still gets
    // 10 just once, because a manual farm goes inactive after one cycle and waits for a tap.
    Ticks(40);
    farm->OnTick();
    farm->OnTick();
    EXPECT_EQ(farm->CoinsStored, 10) << "a manual farm finishes one cycle, however long it waited";
    EXPECT_FALSE(farm->IsActive());
    TapOn(farm);  // waiting empty would refuse; with coins the store moves into the coins
    EXPECT_EQ(Owned(kCoin), 910);
    EXPECT_EQ(farm->CoinsStored, 0);
    EXPECT_EQ(farm->CoinsCollected(), 10);
    EXPECT_TRUE(farm->IsActive());
    EXPECT_EQ(farm->timerStart, Clocks::QuickTime);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "finish", "collected", "begin"}));
}

TEST_F(EntityFarmTest, AWaitingFarmWithAnEmptyStoreTakesTheTapWithoutStartingACycle) {
    EntityFarm* farm = SeededFarm();
    Ticks(10);
    farm->OnTick();
    farm->CoinsStored = 0;  // as the market's harvest leaves it
    ASSERT_FALSE(farm->IsActive());
    // Asked before the tap with the result dropped, so that the check after the tap speaks of that
    // tap and not of a bounce during set-up.
    Bounced(farm);
    TapOn(farm);
    EXPECT_FALSE(farm->IsActive());
    EXPECT_FALSE(Bounced(farm));
}

TEST_F(EntityFarmTest, OutsideTheNormalViewATapWithCoinsStoredChangesNothing) {
    EntityFarm* farm = SeededFarm();
    farm->AddIncome(25);
    for (auto mode : {EntityFarmView::Mode::Upgrade, EntityFarmView::Mode::Market, EntityFarmView::Mode::Friends}) {
        EntityFarmView::CurrentMode(mode);
        const int64_t started = farm->timerStart;
        TapOn(farm);
        farm->Tap();
        EXPECT_EQ(farm->CoinsStored, 25);
        EXPECT_EQ(Owned(kCoin), 900);
        EXPECT_EQ(farm->timerStart, started);
    }
}

// While IsCouldronMode is set, the overlay takes input before the farm does. Opening it leaves
// currentClicks at 1; TapOn, the swipe and the direct Tap add one each, which gives 4, while the
// farm keeps its 25 coins.
TEST_F(EntityFarmTest, WhileTheBoilerRunsTapsAndSwipesGoToTheOverlay) {
    EntityFarm* farm = SeededFarm();
    farm->AddIncome(25);
    auto* overlay = testsupport::AddWindow<UIBoilerOverlay>("Boiler Overlay");
    ASSERT_TRUE(overlay->Open());
    ASSERT_TRUE(UIBoilerOverlay::IsCouldronMode);
    ASSERT_EQ(overlay->tempFarm.Get(), farm) << "the only producing farm carries the bubble";
    EXPECT_EQ(overlay->currentClicks, 1.0f);
    TapOn(farm);
    farm->map()->OnObjectSwipe();
    farm->Tap();
    EXPECT_EQ(overlay->currentClicks, 4.0f) << "the tap's check, the swipe and the tap each hit the bubble";
    EXPECT_EQ(overlay->tempFarm.Get(), farm);
    EXPECT_EQ(farm->CoinsStored, 25);
    EXPECT_FALSE(Bounced(farm));
    overlay->CloseNow();
}

TEST_F(EntityFarmTest, ASwipeCollectsASeededFarmWithCoins) {
    EntityFarm* farm = SeededFarm();
    EntityFarm* forSale = NewFarm();
    farm->AddIncome(25);
    farm->map()->OnObjectSwipe();
    forSale->map()->OnObjectSwipe();
    EXPECT_EQ(Owned(kCoin), 925);
    EXPECT_FALSE(forSale->IsBuyed()) << "a swipe buys nothing";
}

TEST_F(EntityFarmTest, AFarmThePlayerCannotPayForTakesTheTapAndStaysForSale) {
    EntityFarm* farm = NewFarm("farm_grove");
    // The grove costs 600, so the 500 coins left fall short; with the full 1000 the tap would buy
    // it.
    OwnItems().RemoveItem(kCoin, 500);
    TapOn(farm);
    EXPECT_FALSE(farm->IsBuyed());
    EXPECT_FALSE(Bounced(farm));
    EXPECT_EQ(Owned(kCoin), 500);
}

// Follows the purse through each attempt: 1000 - 150 = 850 for the orchard, nothing for buying it
// again, 850 - 100 = 750 for the apple farm, 750 - 600 = 150 for the grove. The second grove is
// refused and leaves both the coins and the farm as they were.
TEST_F(EntityFarmTest, BuyingTakesThePriceAndHandsOverALockedFirstSeedOnly) {
    EntityFarm* first = NewFarm("farm_orchard");
    EXPECT_TRUE(first->Buy());
    EXPECT_TRUE(first->Buy()) << "bought already";
    EXPECT_EQ(Owned(kCoin), 850);
    EXPECT_EQ(Owned(kApple), 1);
    EXPECT_TRUE(EntityFarmSettings::IsSeedUnlocked(::Item::Get(kApple)));
    EntityFarm* second = NewFarm("farm_apple");
    EXPECT_TRUE(second->Buy());
    EXPECT_EQ(Owned(kCoin), 750);
    EXPECT_EQ(Owned(kApple), 1) << "the seed is unlocked: no second card";
    EXPECT_EQ(second->ActiveRecipe(), nullptr) << "buying sets no seed";

    EXPECT_TRUE(NewFarm("farm_grove")->Buy());
    EntityFarm* another = NewFarm("farm_grove");
    EXPECT_FALSE(another->Buy());
    EXPECT_FALSE(another->IsBuyed());
    EXPECT_EQ(Owned(kCoin), 150);
}

TEST_F(EntityFarmTest, WhileTheChooserIsClosedATapBuysAndSetsTheFirstSeed) {
    // The condition is unsubscribed before its level changes and initialised again after, so that
    // it is judged afresh against level 9 and stays closed for this player.
    rules->SeedUpgradeConditions.Unsubscribe();
    rules->SeedUpgradeConditions.RequiredLevel = 9;
    rules->SeedUpgradeConditions.Init(Player::Current());
    EntityFarm* farm = NewFarm("farm_orchard");
    TapOn(farm);
    Frames(2);
    EXPECT_FALSE(UIRecipeSelector::instance()->IsOpened());
    ASSERT_NE(farm->ActiveRecipe(), nullptr);
    EXPECT_EQ(farm->ActiveRecipe()->Production, kApple);
}

// SetRecipe has three outcomes here. The same seed is ignored; another seed the farm grows empties
// the store, leaves the farm at level 1 and starts a cycle; an item it does not grow clears the
// seed and takes the farm off the rules' list. OnItemChanged fires for the last two.
TEST_F(EntityFarmTest, SeedsChangeOnlyToAnotherAuthoredSeed) {
    EntityFarm* farm = SeededFarm("farm_orchard");
    int changes = 0;
    farm->OnItemChanged.Subscribe([&](const EntityFarm::Config*) { ++changes; });
    farm->AddIncome(30);
    farm->LevelUp(true, 1);
    Ticks(4);
    farm->SetRecipe(kApple);
    EXPECT_EQ(changes, 0) << "the same seed again";
    EXPECT_EQ(farm->CoinsStored, 30);

    farm->SetRecipe(kPear);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(farm->CoinsStored, 0);
    EXPECT_EQ(farm->Level(), 1);
    EXPECT_EQ(farm->timerStart, Clocks::QuickTime) << "a new seed starts a cycle, also on a manual farm";

    farm->SetRecipe(kPlank);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(farm->ActiveRecipe(), nullptr) << "a seed the farm does not grow removes the seed";
    EXPECT_FALSE(farm->IsActive());
    EXPECT_EQ(farm->TotalIncome(), 0);
    EXPECT_EQ(EntityFarmSettings::ActiveUpgradeableCount(), 0);
}

// Two ways out are covered: one farm destroyed alone, then the whole town cleared through
// BeforeDeserialize. After the first, looking up the farm that stays must still find its own
// record.
TEST_F(EntityFarmTest, AFarmThatGoesLeavesTheFarmRulesAlsoWhenTheTownIsCleared) {
    EntityFarm* kept = SeededFarm();
    EntityFarm* sold = SeededFarm();
    sold->Destroy(false, true);
    EXPECT_EQ(EntityFarmSettings::ActiveUpgradeableCount(), 1);
    EXPECT_EQ(EntityFarmSettings::FindUpgradeableData(kept)->Target, kept);
    Own().BeforeDeserialize(nullptr);
    Frames(1);
    EXPECT_EQ(EntityFarmSettings::ActiveUpgradeableCount(), 0);
    EXPECT_EQ(EntityFarmSettings::TotalIncomeForCalculations(), 0);
}

// The player's level follows the highest tier of a seeded farm, and the rule ends with the player.
TEST_F(EntityFarmTest, ASeedInAFarmOfAHigherTierRaisesThePlayersLevel) {
    Player* own = Player::Current();
    own->_level = 1;
    // One apple farm at 100 and two groves at 600 come to 1300 coins, more than the starting 1000.
    OwnItems().AddItem(kCoin, 1000);
    std::vector<int> levels;
    Player::OnLevelUp.Subscribe([&](Player* p) { levels.push_back(p->level()); });
    SeededFarm("farm_apple");
    EXPECT_EQ(own->level(), 1);
    SeededFarm("farm_grove");
    EXPECT_EQ(own->level(), 2);
    own->_level = 5;
    SeededFarm("farm_grove");
    EXPECT_EQ(own->level(), 5) << "a lower tier never lowers the level";
    EXPECT_EQ(levels, (std::vector<int>{2}));
}

// OnGlobalRecipeSet is static and outlives a run, so a subscription left behind would still be
// called in the next one. After EndRun none may remain, whoever made it.
TEST_F(EntityFarmTest, TheTierRuleEndsWithThePlayer) {
    EntityFarm* farm = NewFarm("farm_grove");
    farm->Buy();
    EndRun();
    EXPECT_EQ(EntityFarm::OnGlobalRecipeSet.Count(), 0u);
}

// The starting town sells three farms: one with a single seed, bought and seeded by a tap; one with both seeds;
// one of a higher tier. Each shows a picture.
class StartingTownFarmsTest : public FarmFixture {
protected:
    StartingTownFarmsTest() : FarmFixture(Town::Main) {}
    static EntityFarm* Placed(uint16_t id) { return dynamic_cast<EntityFarm*>(Own().GetEntityByID(id)); }
};

TEST_F(StartingTownFarmsTest, ThreeFarmsAreForSaleAndTheSingleSeedOneIsSeededByATap) {
    ASSERT_NE(rules, nullptr);
    Frames(2);
    EntityFarm* apple = Placed(29);
    EntityFarm* orchard = Placed(31);
    EntityFarm* grove = Placed(33);
    ASSERT_TRUE(apple && orchard && grove);
    for (EntityFarm* farm : {apple, orchard, grove}) {
        EXPECT_FALSE(farm->IsBuyed()) << farm->name();
        EXPECT_EQ(farm->ActiveRecipe(), nullptr) << farm->name();
        EXPECT_GT(farm->price, 0) << farm->name();
        auto* picture = farm->GetViewComponentInChildren<engine::SpriteRenderer>();
        ASSERT_NE(picture, nullptr) << farm->name();
        EXPECT_NE(picture->GetSprite(), nullptr) << farm->name();
    }
    EXPECT_EQ(apple->ItemsProduced.size(), 1u);
    EXPECT_EQ(orchard->ItemsProduced.size(), 2u);
    EXPECT_GT(grove->tier, orchard->tier);

    const double coins = Owned(kCoin);
    TapOn(apple);
    Frames(2);
    EXPECT_FALSE(UIRecipeSelector::instance()->IsOpened());
    ASSERT_NE(apple->ActiveRecipe(), nullptr);
    EXPECT_EQ(apple->ActiveRecipe()->Production, kApple);
    EXPECT_EQ(Owned(kCoin), coins - apple->price);
    EXPECT_TRUE(apple->IsActive());
    EXPECT_GT(apple->TotalIncome(), 0);
    EXPECT_GT(apple->MaxLevel(), 1);
}

// ---- income ----

TEST_F(EntityFarmTest, ACycleShorterThanAQuickTickScalesItsIncomeUpAndShowsFullProgress) {
    EntityFarm* farm = SeededFarm();
    Ticks(1);
    EXPECT_FLOAT_EQ(farm->Progress(), 0.2f) << "(1 + 1) / 10";
    // The arguments are the old and the new multiplier. 10 ticks * 0.05 is half a tick, and a
    // length below one tick is made up for in the income: 10 / 0.5 = 20.
    farm->OnTimeMultiplierChanged(1, 0.05f);
    EXPECT_FLOAT_EQ(farm->Duration(), 0.5f);
    EXPECT_DOUBLE_EQ(farm->TotalIncome(), 20);
    EXPECT_DOUBLE_EQ(farm->IncomePerSecond(), 200);
    EXPECT_EQ(farm->Progress(), 1.0f);
    farm->OnTimeMultiplierChanged(0.05f, 0.1f);
    EXPECT_DOUBLE_EQ(farm->TotalIncome(), 10) << "a length of exactly one tick";
}

// The elapsed ticks are rescaled with the length and rounded to whole ticks at each change, so a
// rounding loss carries on: 5 of 10 becomes 2 of 5, and from there 2 / 5 * 20 = 8 of 20, not 10.
TEST_F(EntityFarmTest, ATimeMultiplierChangeKeepsTheDoneFractionOfARunningCycle) {
    EntityFarm* farm = SeededFarm();
    int changed = 0;
    farm->OnDurationChanged.Subscribe([&] { ++changed; });
    Ticks(5);
    farm->OnTimeMultiplierChanged(1, 0.5f);
    EXPECT_EQ(farm->Duration(), 5);
    EXPECT_EQ(farm->Timer(), 2) << "5 of 10 is 2.5 of 5, halves to even";
    farm->OnTimeMultiplierChanged(0.5f, 2);
    EXPECT_EQ(farm->Duration(), 20);
    EXPECT_EQ(farm->Timer(), 8);
    EXPECT_EQ(changed, 2);
}

TEST_F(EntityFarmTest, TheIncomeFollowsTheSeedMultiplierPriceDropMultiplierAndLevel) {
    rules->FarmBonusLevels = {10};
    rules->DefaultMaxFarmLevelIndex = 0;
    rules->RarityMask = 6;  // the fruit and rare tags
    EntityFarm* farm = SeededFarm();
    EXPECT_DOUBLE_EQ(farm->ProductIncomeMultiplier, 4) << "4 ^ (level 0 + rarity 1)";
    EXPECT_DOUBLE_EQ(farm->TotalIncome(), 40);
    // The factors multiply: 10 base * 4 seed * 2.5 drop = 100, then * 3 at level 3 = 300. With the
    // seed multiplier at 4 ^ (1 + 1) = 16 the last total is 10 * 16 * 2.5 * 3 = 1200.
    EntityFarmSettings::BonusApply("rain", 1, 2.5f, 0, 0);
    EXPECT_DOUBLE_EQ(farm->TotalIncome(), 100);
    ASSERT_TRUE(farm->LevelUp(true, 2));
    EXPECT_DOUBLE_EQ(farm->TotalIncome(), 300);
    EntityFarmSettings::seedLevels[kApple] = 1;
    // The seed level above is written straight into the table, which tells nobody, so the event is
    // raised by hand for the farm to work out its multiplier again.
    Extensions::Execute(EntityFarmSettings::OnSeedLevelChanged, ::Item::Get(kApple), 1);
    EXPECT_DOUBLE_EQ(farm->ProductIncomeMultiplier, 16);
    EXPECT_DOUBLE_EQ(farm->TotalIncome(), 1200);
    EXPECT_DOUBLE_EQ(farm->IncomePerSecond(), 600) << "a cycle of 10 quick ticks is 2 s";
}

// With nothing stored there is nothing to multiply, so the running cycle is ended early and its 10
// coins arrive already tripled, as a single 30. After that the store itself is scaled: 30 * 2 =
// 60, 60 * 0.5 = 30, then 30 + 4 = 34. OnCoinsAdded carries the store after the change, not the
// amount added, and fires for the halving too.
TEST_F(EntityFarmTest, MultiplyingAnEmptyStoreFinishesTheRunningCycleFirst) {
    EntityFarm* farm = SeededFarm();
    std::vector<double> added;
    farm->OnCoinsAdded.Subscribe([&](double stored) { added.push_back(stored); });
    int finished = 0;
    farm->OnProduceFinish.Subscribe([&] { ++finished; });
    Ticks(3);
    farm->MultiplyIncomeInstantly(3);
    EXPECT_EQ(farm->CoinsStored, 30);
    EXPECT_FALSE(farm->IsActive()) << "a manual farm stops";
    EXPECT_EQ(finished, 1);
    farm->MultiplyIncomeInstantly(2);
    farm->MultiplyIncome(0.5f);
    farm->AddIncome(4);
    EXPECT_EQ(added, (std::vector<double>{30, 60, 30, 34}));
    EXPECT_EQ(finished, 1) << "a full store is multiplied as it is";
}

// ---- catch-up ----

class FarmCatchUpTest : public FarmFixture {
protected:
    // The farm's own catch-up, without the farm rules running one on the clock's quick tick as well.
    FarmCatchUpTest() { Clocks::OnQuickTick.Clear(); }

    // An automated apple farm whose cycle began at the current quick tick.
    EntityFarm* AutomatedFarm() {
        EntityFarm* farm = SeededFarm();
        farm->OnAutomatized();
        start = farm->timerStart;
        return farm;
    }
    // A period that ends `end` quick ticks after the start.
    std::shared_ptr<IBonus> Period(int64_t end, float time, double drop = 1) const {
        // BonusSimulated takes drop, time and end in that order, the reverse of this helper's
        // parameters; the end becomes an absolute tick here.
        return std::make_shared<BonusSimulated>(drop, time, start + end);
    }
    int64_t start = 0;
};

TEST_F(FarmCatchUpTest, TheLeftoverFractionCarriesIntoTheNextPeriodAtItsLength) {
    EntityFarm* farm = AutomatedFarm();
    Ticks(40);
    // 25 ticks of 10: two cycles and half of one; 15 more ticks of 20 with the half (10 ticks) carried over: one.
    farm->SimulateProduction({Period(25, 1), Period(40, 2, 3)});
    // A cycle pays the drop of the period in which it ends: the third one began under a drop of 1
    // but pays 10 * 3 = 30, for 50 in all. The leftover is 25 - 20 = 5 ticks, hence a start at 40
    // - 5 = 35.
    EXPECT_DOUBLE_EQ(farm->CoinsStored, 2 * 10 + 1 * 30);
    EXPECT_EQ(farm->timerStart, start + 35) << "a quarter of the 20-tick cycle stays running";
}

// Catch-up and ticking share timerStart, which must move by exactly the cycles credited. 105 ticks
// give ten cycles and move the start by 100; the 5 ticks left earn nothing from OnTick or from a
// second catch-up. Four more make 9, and the fifth completes the eleventh cycle.
TEST_F(FarmCatchUpTest, TenAndAHalfPausedCyclesGiveTenAndTheEleventhAfterTheRemainingHalf) {
    EntityFarm* farm = AutomatedFarm();
    Ticks(105);
    farm->SimulateProduction(
        EntityFarmSettings::GetBonusTimetable(farm->timerStart, Clocks::QuickTime, farm->UpgradeInfo));
    EXPECT_DOUBLE_EQ(farm->CoinsStored, 100);
    EXPECT_EQ(farm->timerStart, start + 100);
    farm->OnTick();
    EXPECT_DOUBLE_EQ(farm->CoinsStored, 100) << "the catch-up credited these cycles already";
    farm->SimulateProduction(
        EntityFarmSettings::GetBonusTimetable(farm->timerStart, Clocks::QuickTime, farm->UpgradeInfo));
    EXPECT_DOUBLE_EQ(farm->CoinsStored, 100);
    Ticks(4);
    farm->OnTick();
    EXPECT_DOUBLE_EQ(farm->CoinsStored, 100);
    Ticks(1);
    farm->OnTick();
    EXPECT_DOUBLE_EQ(farm->CoinsStored, 110);
    EXPECT_EQ(farm->timerStart, Clocks::QuickTime);
}

// A period can end before the point the catch-up has reached. Alone it changes neither store nor
// start. Between two others, its drop of 100 would show as 1000 coins for a single cycle; the
// total stays at 20 from the first period and 10 from the last.
TEST_F(FarmCatchUpTest, APeriodOverBeforeTheStartTakesNothing) {
    EntityFarm* farm = AutomatedFarm();
    Ticks(40);
    farm->SimulateProduction({Period(-30, 1)});
    EXPECT_EQ(farm->CoinsStored, 0);
    EXPECT_EQ(farm->timerStart, start);
    // Between two periods it leaves the carried half as it was.
    farm->SimulateProduction({Period(25, 1), Period(20, 1, 100), Period(40, 2)});
    EXPECT_DOUBLE_EQ(farm->CoinsStored, 3 * 10);
    EXPECT_EQ(farm->timerStart, start + 35);
}

// 95 ticks would hold nine cycles of 10, but a farm that is not automated stops after the first,
// so the catch-up must stop there too.
TEST_F(FarmCatchUpTest, AManualFarmCatchesUpOneCycleAtMost) {
    EntityFarm* farm = SeededFarm();
    Ticks(95);
    farm->SimulateProduction({std::make_shared<BonusSimulated>(1, 1, 0)});
    EXPECT_DOUBLE_EQ(farm->CoinsStored, 10);
    EXPECT_FALSE(farm->IsActive());
}

// Ten cycles of 10 ticks fit into the skipped 100 and are credited at once. The 3 ticks already
// done are kept, as the start at QuickTime - 3 shows; 6 more make 9 and earn nothing, and the next
// one completes the cycle.
TEST_F(FarmCatchUpTest, ATimeSkipCreditsTheSkippedCyclesOnce) {
    EntityFarm* farm = AutomatedFarm();
    Ticks(3);
    farm->TimeSkip(20);  // 100 quick ticks
    EXPECT_DOUBLE_EQ(farm->CoinsStored, 100);
    EXPECT_EQ(farm->timerStart, Clocks::QuickTime - 3);
    Ticks(6);
    farm->OnTick();
    EXPECT_DOUBLE_EQ(farm->CoinsStored, 100);
    Ticks(1);
    farm->OnTick();
    EXPECT_DOUBLE_EQ(farm->CoinsStored, 110);
}

// ---- levels ----

TEST_F(EntityFarmTest, TheLevelPriceSumsTheFormulaOverTheLevelsAndRoundsHalfToEven) {
    EntityFarm* farm = SeededFarm();
    struct Case {
        const char* formula;
        // levels is how many levels are priced and offset how many are passed over first: from
        // level 1, one level with offset 1 prices L = 2 alone.
        int32_t tier, levels, offset;
        double price;
    };
    // The farm stays at level 1 with an income of 10. At tier 10 the base is 1 + 10 / 10 = 2, so
    // two levels cost 40 + 80 = 120. The sum is rounded, not its parts: 1.25 + 2.25 = 3.5 gives 4,
    // where rounding each first would give 1 + 2 = 3.
    const Case cases[] = {
        {"4 * I * (1 + T / 10) ^ (L - 1)", 0, 1, 0, 40},
        {"4 * I * (1 + T / 10) ^ (L - 1)", 10, 1, 1, 80},
        {"4 * I * (1 + T / 10) ^ (L - 1)", 10, 2, 0, 120},
        {"4 * I * (1 + T / 10) ^ (L - 1)", 0, 0, 0, 0},
        {"2.5", 0, 1, 0, 2},
        {"3.5", 0, 1, 0, 4},
        {"L + 0.25", 0, 2, 0, 4},  // 2.25 + 1.25
        {"P + T", 3, 1, 0, 103},
    };
    for (const Case& c : cases) {
        rules->FarmLevelUpPrice.Formula(c.formula);
        farm->tier = c.tier;
        EXPECT_EQ(farm->GetLevelUpPrice(c.levels, c.offset), c.price) << c.formula << " tier " << c.tier;
    }
}

// The cap is the threshold at DefaultMaxFarmLevelIndex, with the index held within the list: -4
// reads the first, 9 the last. A request beyond the cap is cut down, not refused, so asking for 10
// levels adds two and fires OnLevelUp once. At the cap even a forced level fails.
TEST_F(EntityFarmTest, LevelUpsStopAtTheCapAndChargeOnlyTheLevelsAdded) {
    rules->FarmBonusLevels = {3, 5, 8};
    rules->DefaultMaxFarmLevelIndex = 0;
    EntityFarm* farm = SeededFarm();
    ASSERT_EQ(farm->MaxLevel(), 3);
    int levelUps = 0;
    farm->OnLevelUp.Subscribe([&] { ++levelUps; });
    EXPECT_TRUE(farm->LevelUp(false, 10));
    EXPECT_EQ(farm->Level(), 3);
    EXPECT_EQ(Owned(kCoin), 900 - 84) << "levels 1 and 2: 40 + 44";
    EXPECT_TRUE(farm->IsMaxLevel());
    EXPECT_FALSE(farm->LevelUp(false, 1));
    EXPECT_FALSE(farm->LevelUp(true, 1));
    EXPECT_EQ(Owned(kCoin), 816);
    EXPECT_EQ(levelUps, 1);

    rules->DefaultMaxFarmLevelIndex = 1;
    EXPECT_TRUE(farm->LevelUp(true, 1));
    EXPECT_EQ(farm->Level(), 4);
    EXPECT_EQ(Owned(kCoin), 816) << "a forced level is free";
    OwnItems().RemoveItem(kCoin, 800);
    EXPECT_FALSE(farm->LevelUp(false, 1)) << "16 coins do not pay level 4";
    EXPECT_EQ(farm->Level(), 4);

    for (auto [index, cap] : {std::pair{-4, 3}, {2, 8}, {9, 8}}) {
        rules->DefaultMaxFarmLevelIndex = index;
        EXPECT_EQ(farm->MaxLevel(), cap) << index;
    }
    rules->FarmBonusLevels.clear();
    EXPECT_EQ(farm->MaxLevel(), 0);
    EXPECT_FALSE(farm->LevelUp(true, 1));
}

TEST_F(EntityFarmTest, ReachingAThresholdTakesTheFarmBonusStepWhichMayAutomateTheFarm) {
    // The steps of the list are taken in turn, one for each threshold reached: level 2 takes the
    // first, level 3 none, level 4 the second. The index 2 below sets the cap to 6, out of the
    // way.
    rules->FarmBonusLevels = {2, 4, 6};
    rules->DefaultMaxFarmLevelIndex = 2;
    rules->FarmBonusList = "farm_steps";
    rules->Upgrades = {
        Rules::List("farm_steps", 1,
                    {Rules::Step(0, BonusType::Income, "0", "2"), Rules::Step(1, BonusType::Automatization, "0")})};
    EntityFarm* farm = SeededFarm();
    ASSERT_TRUE(farm->LevelUp(true, 1));
    EXPECT_EQ(EntityFarmSettings::GetUpgradeLevel("farm_steps", farm->ID()), 1);
    EXPECT_DOUBLE_EQ(farm->TotalIncome(), 40) << "level 2, income doubled";
    EXPECT_FALSE(farm->IsProductionLooped);
    ASSERT_TRUE(farm->LevelUp(true, 1));
    EXPECT_EQ(EntityFarmSettings::GetUpgradeLevel("farm_steps", farm->ID()), 1) << "no threshold at 3";
    ASSERT_TRUE(farm->LevelUp(true, 1));
    EXPECT_EQ(EntityFarmSettings::GetUpgradeLevel("farm_steps", farm->ID()), 2);
    EXPECT_TRUE(farm->IsProductionLooped);
}

// ---- saved data ----

class FarmSaveTest : public FarmFixture {
protected:
    // The farm's own members of its record, in the written order.
    static std::string FarmMembers(EntityFarm* farm) {
        // Ids and position are left out because they differ between farms. What remains is
        // compared as text, which also pins down the order of the members.
        JsonObjectPtr json = farm->Serialize();
        JsonObject own;
        for (const auto& [key, value] : *json) {
            if (key != "eId" && key != "sId" && key != "x" && key != "z") own.Set(key, value);
        }
        return own.ToJson();
    }
    static JsonObjectPtr Record(const std::string& text) { return JsonObject::FromJson(text); }
};

// Two added levels make the income 10 * 3 = 30, the finished cycle lifts the store from 12.5 to
// 42.5, and the tap moves that into ct and starts a cycle at the current tick. The 3 coins added
// afterwards are the c of the record.
TEST_F(FarmSaveTest, TheFarmMembersRoundTripAndAreWrittenOnlyWhenTheyCount) {
    rules->FarmBonusLevels = {5};
    rules->DefaultMaxFarmLevelIndex = 0;
    EntityFarm* fresh = NewFarm();
    EXPECT_EQ(FarmMembers(fresh), "{\"buy\":false}");
    EntityFarm* farm = SeededFarm();
    farm->LevelUp(true, 2);
    farm->AddIncome(12.5);
    Ticks(10);
    farm->OnTick();
    TapOn(farm);
    farm->AddIncome(3);
    const std::string saved = FarmMembers(farm);
    EXPECT_EQ(saved,
              "{\"i\":5,\"qt\":" + std::to_string(Clocks::QuickTime) + ",\"c\":3,\"ct\":42.5,\"lv\":3,\"buy\":true}");

    EntityFarm* loaded = NewFarm();
    loaded->Deserialize(farm->Serialize());
    EXPECT_EQ(FarmMembers(loaded), saved);
    EXPECT_DOUBLE_EQ(loaded->TotalIncome(), 30);
    EXPECT_EQ(loaded->Duration(), 10);

    // The cycle that ran at the save now finishes: 3 + 30 = 33. A manual farm stops there, so qt
    // is left out.
    Ticks(10);
    farm->OnTick();
    EXPECT_EQ(FarmMembers(farm), "{\"i\":5,\"c\":33,\"ct\":42.5,\"lv\":3,\"buy\":true}") << "no cycle runs";
}

// A start in seconds, t, is converted to quick ticks; the 77 in qt would show up as the start if
// it were used instead. The second record has no t, so there qt decides.
TEST_F(FarmSaveTest, AnOldRecordsStartInSecondsWinsOverTheQuickTick) {
    EntityFarm* farm = NewFarm();
    farm->Deserialize(Record("{\"i\": 5, \"t\": " + std::to_string(Clocks::time - 1) + ", \"qt\": 77}"));
    EXPECT_EQ(farm->timerStart, Clocks::Time2QuickTime(Clocks::time - 1));
    EXPECT_TRUE(farm->IsBuyed()) << "a farm with a seed is bought";
    EntityFarm* other = NewFarm();
    other->Deserialize(Record("{\"i\": 5, \"qt\": " + std::to_string(Clocks::QuickTime - 3) + "}"));
    EXPECT_EQ(other->Timer(), 3);
}

// Item 6 is not among this farm's seeds, so the seed is dropped and with it what a seed brings:
// the purchase, a bonus record of its own and the place on the rules' list.
TEST_F(FarmSaveTest, ASavedSeedTheFarmDoesNotGrowLoadsAnUnseededFarm) {
    EntityFarm* farm = NewFarm();
    farm->Deserialize(Record("{\"i\": 6, \"qt\": 40, \"c\": 8, \"lv\": 2}"));
    EXPECT_EQ(farm->ActiveRecipe(), nullptr);
    EXPECT_FALSE(farm->IsBuyed());
    EXPECT_EQ(farm->UpgradeInfo, EntityFarmSettings::EmptyBonus());
    EXPECT_EQ(farm->CoinsStored, 8) << "the other members are read";
    EXPECT_EQ(farm->Level(), 2);
    EXPECT_EQ(EntityFarmSettings::ActiveUpgradeableCount(), 0);
}

TEST_F(FarmSaveTest, AnAutomatedFarmWhoseSavedStartLiesAheadRestartsNow) {
    rules->Upgrades = {Rules::List("auto", 1, {Rules::Step(0, BonusType::Automatization, "0")})};
    EntityFarm* farm = NewFarm();
    // The level is stored under this farm's id and before Deserialize, so that the load already
    // finds the farm automated. The manual farm below has no such entry.
    EntityFarmSettings::UpgradeLevels[EntityFarmSettings::GetUpgradeId("auto", farm->ID())] = 1;
    farm->Deserialize(Record("{\"i\": 5, \"qt\": " + std::to_string(Clocks::QuickTime + 50) + "}"));
    EXPECT_TRUE(farm->IsProductionLooped);
    EXPECT_EQ(farm->timerStart, Clocks::QuickTime);
    EXPECT_EQ(farm->CoinsStored, 0);

    EntityFarm* manual = NewFarm("farm_orchard");
    manual->Deserialize(Record("{\"i\": 5, \"qt\": " + std::to_string(Clocks::QuickTime + 50) + "}"));
    EXPECT_EQ(manual->timerStart, Clocks::QuickTime + 50) << "a manual farm keeps its start";
}

// 35 ticks hold three cycles of 10, added to the saved coin: 1 + 3 * 10 = 31. The 5 ticks over
// stay on the timer.
TEST_F(FarmSaveTest, ALoadCatchesUpAnAutomatedFarmSinceItsCycleBegan) {
    rules->Upgrades = {Rules::List("auto", 1, {Rules::Step(0, BonusType::Automatization, "0")})};
    EntityFarm* farm = NewFarm();
    EntityFarmSettings::UpgradeLevels[EntityFarmSettings::GetUpgradeId("auto", farm->ID())] = 1;
    farm->Deserialize(Record("{\"i\": 5, \"qt\": " + std::to_string(Clocks::QuickTime - 35) + ", \"c\": 1}"));
    EXPECT_DOUBLE_EQ(farm->CoinsStored, 31);
    EXPECT_EQ(farm->Timer(), 5);
}

TEST_F(FarmSaveTest, ASavedFarmComesBackInTheNextRunWithItsSeedLevelAndStore) {
    rules->FarmBonusLevels = {5};
    rules->DefaultMaxFarmLevelIndex = 0;
    EntityFarm* farm = SeededFarm("farm_orchard");
    farm->SetRecipe(kPear);
    farm->LevelUp(true, 1);
    farm->AddIncome(70);
    // The id and the record text are copied out while the farm lives, since after EndRun the farm
    // has to be looked up again.
    const uint16_t id = farm->ID();
    Player::Current()->Save(true);
    const std::string saved = FarmMembers(farm);

    EndRun();
    Rules::ResetRules();
    LoadFixtureScene();
    auto* loaded = dynamic_cast<EntityFarm*>(Own().GetEntityByID(id));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(FarmMembers(loaded), saved);
    EXPECT_EQ(loaded->ActiveRecipe()->Production, kPear);
    EXPECT_EQ(EntityFarmSettings::FindUpgradeableData(loaded)->Target, loaded) << "registered again";
    EXPECT_EQ(EntityFarmSettings::ActiveUpgradeableCount(), 1);
}

}  // namespace
