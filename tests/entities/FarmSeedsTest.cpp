/*
 * Checks how seeds are unlocked and levelled from items the player gains, and how the count of the
 * seed item feeds the multiplier the farms are told of. Most tests make the rules, start recording
 * with FollowSeeds and then change the player's items, so the recorded trail shows both which
 * events came and in what order. Levels live in the static seedLevels map, where a missing entry
 * means locked and level 0 already means unlocked.
 */
#include <gtest/gtest.h>

#include "FarmRulesFixture.h"

namespace {

using S = EntityFarmSettings;

class FarmSeedsTest : public FarmRulesFixture {
protected:
    std::vector<std::string> trail;

    // Call it after the set-up whose events should stay out of the trail. The rules' events are
    // class-wide, and the handlers write into this test object.
    void FollowSeeds() {
        S::OnSeedLevelChanged.Subscribe([this](ItemData* item, int32_t level) {
            trail.push_back("level " + item->Name() + " " + std::to_string(level));
        });
        S::OnSeedUnlocked.Subscribe([this](ItemData* item) { trail.push_back("unlocked " + item->Name()); });
        S::OnGlobalSeedMultiplierChanged.Subscribe([this](double a, double b) {
            trail.push_back("seed multiplier " + ProbeFarm::Number(a) + " " + ProbeFarm::Number(b));
        });
    }
    // Needs a current player, so MakeOwnPlayer has to come first.
    PlayerItems& Items() { return *Player::Current()->Items; }
};

// The expected multipliers fit 4 to the power of level plus rarity: level 2 with rarity 1 gives
// 64, level 0 with rarity 2 gives 16. The seeds needed fit 4 plus 2 for each level, so level 5
// needs 14.
TEST_F(FarmSeedsTest, TheDefaultFormulasGiveTheSeedsPerLevelAndTheMultipliers) {
    MakeRules();
    EXPECT_EQ(S::GetSeedsToLevel(0), 4.0);
    EXPECT_EQ(S::GetSeedsToLevel(1), 6.0);
    EXPECT_EQ(S::GetSeedsToLevel(5), 14.0);
    EXPECT_EQ(S::GetSeedMultiplier(2, 1), 64.0);
    EXPECT_EQ(S::GetSeedMultiplier(0, 0), 1.0);

    // A locked seed counts at level 0, an unlocked one at its level, with its rarity.
    S::Instance()->RarityMask = 6;
    EXPECT_EQ(S::GetSeedMultiplier(ItemOf(kPear)), 16.0);
    S::seedLevels[kPear] = 1;
    EXPECT_EQ(S::GetSeedMultiplier(ItemOf(kPear)), 64.0);
    EXPECT_EQ(S::GetSeedsToLevel(ItemOf(kPear)), 6.0);
    // The second argument comes back for a locked seed and for no item at all, which lets callers
    // tell "locked" from level 0.
    EXPECT_EQ(S::GetSeedLevel(ItemOf(kApple), -3), -3);
    EXPECT_EQ(S::GetSeedLevel(nullptr, 7), 7);
}

TEST_F(FarmSeedsTest, StartUpCollectsTheSeedsOfTheItemDatabase) {
    MakeRules();
    ASSERT_EQ(S::AllSeeds.size(), 2u);
    EXPECT_EQ(S::AllSeeds[0]->id, kApple);
    EXPECT_EQ(S::AllSeeds[1]->id, kPear);
}

TEST_F(FarmSeedsTest, TheFirstCopyUnlocksTheSeedAfterItsLevelEvent) {
    MakeOwnPlayer();
    MakeRules();
    FollowSeeds();
    Items().AddItem(kApple, 1.0);
    EXPECT_EQ(trail, (std::vector<std::string>{"level seed_apple 0", "unlocked seed_apple"}));
    EXPECT_TRUE(S::IsSeedUnlocked(ItemOf(kApple)));
    EXPECT_EQ(S::UnlockedSeedCount(), 1);
    // The unlocking copy is not used up; it stays in storage and counts towards the next level.
    EXPECT_EQ(Items().ItemCount(kApple), 1.0);
}

TEST_F(FarmSeedsTest, EnoughCopiesRaiseOneLevelPerGainAndAreTakenHidden) {
    MakeOwnPlayer();
    MakeRules();
    // Unlocked beforehand, so the gain below goes to levelling and raises no unlock event.
    S::seedLevels[kApple] = 0;
    FollowSeeds();
    ItemEvents events(Items());

    Items().AddItem(kApple, 20.0);
    EXPECT_EQ(S::GetSeedLevel(ItemOf(kApple), -1), 1);
    // Level 0 costs 4 of the 20. The 16 left would pay for the next level as well, but one gain
    // raises one level.
    EXPECT_EQ(Items().ItemCount(kApple), 16.0);
    EXPECT_EQ(trail, (std::vector<std::string>{"level seed_apple 1"}));
    // The payment shows up as an item change of its own: item 5, minus 4, with the hidden display
    // type.
    EXPECT_NE(std::find(events.lines.begin(), events.lines.end(), "end 5 -4 Hidden"), events.lines.end());

    // The next gain takes the next level (6 seeds at level 1) from what waited.
    trail.clear();
    Items().AddItem(kApple, 1.0);
    EXPECT_EQ(S::GetSeedLevel(ItemOf(kApple), -1), 2);
    // 16 + 1 - 6 = 11.
    EXPECT_EQ(Items().ItemCount(kApple), 11.0);
    EXPECT_EQ(trail, (std::vector<std::string>{"level seed_apple 2"}));
}

TEST_F(FarmSeedsTest, AGainShortOfTheNextLevelOrARemovalRaisesNothing) {
    MakeOwnPlayer();
    MakeRules();
    S::seedLevels[kApple] = 0;
    FollowSeeds();
    // Level 0 needs 4, so 3 are too few.
    Items().AddItem(kApple, 3.0);
    Items().RemoveItem(kApple, 3.0);
    Items().AddItem(kPlank, 9.0);
    EXPECT_TRUE(trail.empty());
    EXPECT_EQ(S::GetSeedLevel(ItemOf(kApple), -1), 0);
    EXPECT_EQ(S::UnlockedSeedCount(), 1);
}

TEST_F(FarmSeedsTest, RarityIsTheHighestTagBitWithinTheMask) {
    // Bits 2 and 3 count. The result is the index of the highest tag bit that is also in the mask:
    // 0b1001 keeps 0b1000 and gives 3, 0b0101 keeps 0b0100 and gives 2, and 0b0011 keeps nothing
    // and gives 0.
    MakeRules([](S& rules) { rules.RarityMask = 0b1100; });
    auto* rare = engine::DataObject::Create<ItemData>("rare seed");
    rare->TagMask = 0b1001;
    EXPECT_EQ(S::GetSeedRarity(rare), 3);
    rare->TagMask = 0b1101;
    EXPECT_EQ(S::GetSeedRarity(rare), 3);
    rare->TagMask = 0b0101;
    EXPECT_EQ(S::GetSeedRarity(rare), 2);
    rare->TagMask = 0b0011;
    EXPECT_EQ(S::GetSeedRarity(rare), 0);
    EXPECT_EQ(S::GetSeedRarity(nullptr), 0);

    // The shipped seeds, over the "fruit" and "rare" tags.
    S::Instance()->RarityMask = 6;
    EXPECT_EQ(S::GetSeedRarity(ItemOf(kApple)), 1);
    EXPECT_EQ(S::GetSeedRarity(ItemOf(kPear)), 2);
}

TEST_F(FarmSeedsTest, UnlockingASeedDirectlyRaisesOnlyItsLevelEvent) {
    MakeRules();
    FollowSeeds();
    S::SetSeedUnlocked(ItemOf(kPear));
    S::SetSeedUnlocked(ItemOf(kPear));
    S::SetSeedUnlocked(nullptr);
    // The repeated call and the null one add nothing, and unlike a first copy gained as an item,
    // this path raises no "unlocked" event.
    EXPECT_EQ(trail, (std::vector<std::string>{"level seed_pear 0"}));
    EXPECT_FALSE(S::IsSeedUnlocked(nullptr));
}

TEST_F(FarmSeedsTest, EveryChangeOfTheSeedItemTellsTheFarmsEvenWhenTheCountStays) {
    MakeOwnPlayer();
    MakeRules([](S& rules) { rules.BaseSeedBonus = 0.5f; });
    S::GlobalBonusesRecalculate(true);
    ProbeFarm farm;
    S::Subscribe(&farm);
    // Set after registering, so the trail starts with the first item change.
    farm.shared = &trail;
    FollowSeeds();

    Items().AddItem(kCandy, 2.0);
    EXPECT_EQ(S::CurrentSeedCount, 2.0);
    // Two candies at 0.5 each add 1 to the base of 1. The global event comes before the farms are
    // told.
    EXPECT_EQ(trail, (std::vector<std::string>{"seed multiplier 1 2", "2 drop 1 2"}));

    trail.clear();
    // A change of 0 still raises both, with equal old and new values, so listeners must cope with
    // a step that changes nothing.
    S::OnSeedCountChanged(kCandy, 0.0, nullptr);
    EXPECT_EQ(trail, (std::vector<std::string>{"seed multiplier 2 2", "2 drop 2 2"}));

    trail.clear();
    Items().AddItem(kPlank, 1.0);
    EXPECT_TRUE(trail.empty());
}

TEST_F(FarmSeedsTest, TheSeedCountIsReadWhenTheItemsLoadWithoutTellingAnyone) {
    MakeRules();
    ProbeFarm farm;
    S::Subscribe(&farm);
    // The rules and the farm exist before the player here, so the count can come just from the
    // load.
    MakeOwnPlayer({Item(kCandy, 30.0)});
    EXPECT_EQ(S::CurrentSeedCount, 30.0);
    EXPECT_TRUE(farm.calls.empty());
}

}  // namespace
