/*
 * Checks how the roulette grants spin chips over time, values its prizes, pays them out and keeps
 * an unclaimed one across a restart. The tests work on the loaded main scene, moving the calendar
 * and then running a frame so that the chip timer sees the new time. Prizes are edited in place,
 * valued by UpdateReward and paid by GiveReward. Persistence is checked through the JSON under
 * "rlt" in the saved custom data and by ending the run and loading again. The accessors look their
 * object up on each call, so they keep working after a restart.
 */
#include "player/RouletteSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../entities/FarmFixture.h"
#include "engine/log/Log.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/JSONHelper.h"
#include "player/PlayerData.h"
#include "screens/hud/ItemDropInterface.h"

namespace {

// The main scene's roulette: a coin prize of twice the best income, a star prize of 1 % of the candies, a ruby
// prize of 1.5 gems and a time prize raising town_speed; a plain spin costs 5 gems, a video spin one chip; at most
// 3 chips, one every 7200 s. The profile starts new, so it has its 3 starting chips.
class RouletteTest : public FarmFixture {
protected:
    static constexpr int32_t kChip = 4, kGem = 1, kPlank = 7;
    static constexpr int64_t kPeriod = 7200;

    RouletteTest() : FarmFixture(Town::Main) {}

    static RouletteSettings& Roulette() { return *RouletteSettings::Instance(); }
    // Returns the live prize, so writing to it changes what the roulette values next. An index out
    // of range throws.
    static RouletteReward& Prize(size_t index) { return Roulette().RouletteReward.at(index); }
    static double Chips() { return Owned(kChip); }
    // The whole span passes as one jump followed by one frame, so the timer is run once per call,
    // however many seconds are given.
    void Seconds(int64_t seconds) {
        calendar.Advance(seconds * engine::ticks::kPerSecond);
        Frames(1);
    }
    // Saves, ends the run, lets the time pass while the game is closed and starts the next run.
    Player* Restart(int64_t secondsAway = 0) {
        // Forced, so that a veto cannot lose the state the test has set up. It must come before
        // EndRun, and the calendar moves between the two runs so that the time counts as spent
        // away.
        Player::Current()->Save(true);
        EndRun();
        calendar.Advance(secondsAway * engine::ticks::kPerSecond);
        return LoadMainScene();
    }
    // The saved roulette record.
    static std::string SavedRecord() {
        // Saving first brings the custom data up to date, so calling this helper also writes the
        // profile. Without a roulette record it returns "none".
        Player::Current()->Save(true);
        const JsonObjectPtr cdt = JsonObject::FromJson(Player::param.Get("cdt"));
        const JsonObjectPtr record = JSONHelper::Get<JsonObjectPtr>(cdt, "rlt", nullptr);
        return record ? record->ToJson() : std::string("none");
    }
    // Spends every chip; the timer starts from now.
    static void SpendAllChips() { OwnItems().RemoveItem(kChip, Chips()); }
};

TEST_F(RouletteTest, ANewPlayerGetsThreeChipsEvenWhenTheMaximumIsLarger) {
    EXPECT_EQ(Chips(), 3);
    EXPECT_FALSE(Roulette().IsFirst);

    Player::Current()->Delete();
    // Raised from the load event, because a value written before EndRun would go to the roulette
    // of the run that is ending. With a maximum of 5 and still 3 chips, the starting number is
    // shown not to follow the maximum.
    auto token = Player::OnLoaded.Subscribe([](Player*, bool) { Roulette().maxChipsCount = 5; });
    EndRun();
    LoadMainScene();
    Player::OnLoaded.Unsubscribe(token);
    EXPECT_EQ(Roulette().maxChipsCount, 5);
    EXPECT_EQ(Chips(), 3) << "a new profile again";
    // 7199 s bring nothing and the 7200th second brings the chip, which is possible here because 3
    // is below the raised maximum.
    Seconds(kPeriod - 1);
    EXPECT_EQ(Chips(), 3) << "the timer counts from the load";
    Seconds(1);
    EXPECT_EQ(Chips(), 4);
}

TEST_F(RouletteTest, AChipCountAboveTheMaximumIsCutAtLoadWithoutCountingAsSpent) {
    // NoCheck takes the count past the maximum of 3: 3 starting chips and 4 more make 7. The load
    // has to cut them back, and the timer must not treat the 4 removed ones as spent.
    OwnItems().AddItem(kChip, 4, nullptr, PlayerItems::ProcessMethod::NoCheck);
    EXPECT_EQ(Chips(), 7);
    Restart();
    EXPECT_EQ(Chips(), 3);
    PlayerItems::Storage* storage = OwnItems().GetStorage(kChip);
    Item* chips = storage->GetItem(kChip);
    ASSERT_NE(chips, nullptr);
    double held = 0;
    // Adds up what takes room in the storage, leaving weightless items out. If the cut had changed
    // the chip count alone, CurrentAmount would be 4 too high.
    for (const Item& item : storage->GetItems())
        if (!item.IsWeightless()) held += item.Count();
    EXPECT_EQ(storage->CurrentAmount(), held) << "the storage gave back the chips that went";
    Seconds(1);
    EXPECT_EQ(Roulette().StartTime(), -1) << "full chips stop the timer";
}

TEST_F(RouletteTest, ChipsEarnedWhileAwayComeAtLoadAndTheRestOfAPeriodCarriesOver) {
    SpendAllChips();
    // 7200 * 5 / 2 is 18000 s: two full periods for 2 chips, with 3600 s left over. The third chip
    // therefore comes after 3600 s more, not after 7200.
    Restart(kPeriod * 5 / 2);
    EXPECT_EQ(Chips(), 2);
    Seconds(kPeriod / 2 - 1);
    EXPECT_EQ(Chips(), 2);
    Seconds(1);
    EXPECT_EQ(Chips(), 3);
}

TEST_F(RouletteTest, AwayForExactlyOnePeriodTheChipComesAtTheFirstTick) {
    SpendAllChips();
    // At exactly 7200 s the load grants nothing yet; the chip waits for the first tick.
    Restart(kPeriod);
    EXPECT_EQ(Chips(), 0);
    std::vector<int64_t> left;
    Roulette().OnChipsTimerUpdated.Subscribe([&left](int64_t seconds) { left.push_back(seconds); });
    Seconds(1);
    EXPECT_EQ(Chips(), 1);
    // The tick comes 7201 s after the chips were spent, and 7200 less 7201 is the reported -1. A
    // second later the value is 7199, so the new period runs from that tick and the extra second
    // is not carried over.
    EXPECT_EQ(left, std::vector<int64_t>{-1});
    Seconds(1);
    EXPECT_EQ(left.back(), kPeriod - 1);
}

TEST_F(RouletteTest, FullChipsSaveNoTimerAndASpentChipStartsAFullPeriod) {
    std::vector<int64_t> left;
    Roulette().OnChipsTimerUpdated.Subscribe([&left](int64_t seconds) { left.push_back(seconds); });
    Seconds(1);
    // With full chips listeners are told 0, while the saved start time is -1.
    EXPECT_EQ(left, std::vector<int64_t>{0});
    EXPECT_EQ(SavedRecord(), R"({"t":-1,"f":false})");

    OwnItems().RemoveItem(kChip, 1);
    // The timer starts with the removal itself, before any frame has run.
    EXPECT_EQ(Roulette().StartTime(), Clocks::time);
    Seconds(kPeriod - 1);
    EXPECT_EQ(Chips(), 2);
    EXPECT_EQ(RouletteSettings::SecToAddChips(), Clocks::SecToTime(1));
    Seconds(1);
    EXPECT_EQ(Chips(), 3);
}

// The count is a percentage, with a floor for two of its values. 1 % of 50 is 0.5, raised to 1; 2
// % of 100 is 2, raised to 3. 1 % of 300 and 2 % of 1000 lie above their floors and stay 3 and 20.
// 5 % of 10 stays 0.5, since a count of 5 has no floor.
TEST_F(RouletteTest, StarPrizesAreAPercentageOfTheCandiesWithMinimumsForCountsOneAndTwo) {
    struct Case {
        float count;
        double candies;
        double worth;
    };
    for (const Case& c : {Case{1, 50, 1}, Case{2, 100, 3}, Case{1, 300, 3}, Case{2, 1000, 20}, Case{5, 10, 0.5}}) {
        // Emptied first, so the base is exactly the case's number, whatever the profile or the
        // case before left behind.
        OwnItems().RemoveItem(kCandy, Owned(kCandy));
        OwnItems().AddItem(kCandy, c.candies);
        Prize(1)._count = c.count;
        Roulette().UpdateReward();
        EXPECT_DOUBLE_EQ(Prize(1).CurrentCount, c.worth) << c.count << " of " << c.candies;
        EXPECT_EQ(Prize(1).Text, DoubleShortenedHelper::ToStringShortened(c.worth));
        EXPECT_DOUBLE_EQ(Roulette().currentCount, c.candies) << "the base of the last prize valued";
    }
}

TEST_F(RouletteTest, ACoinPrizeIsWorthItsMultipleOfTheBestFarmIncome) {
    EntityFarm* best = SeededFarm();
    // The large multiplier is meant to put this farm's income above the others, so the expected
    // prize can be worked out from it alone. The payout is then compared with the same 2 * income,
    // so that the value shown and the amount paid agree.
    best->ProductIncomeMultiplier = 250000;
    best->CalculateIncome();
    const double income = best->TotalIncome();
    ASSERT_GT(income, 1000);
    Roulette().UpdateReward();
    EXPECT_DOUBLE_EQ(Prize(0).CurrentCount, 2 * income);
    EXPECT_EQ(Prize(0).Text, DoubleShortenedHelper::ToStringShortened(2 * income));
    EXPECT_EQ(Prize(2).CurrentCount, 1.5f) << "a ruby prize is its count";
    EXPECT_EQ(Prize(2).Text, "2") << "and keeps its authored text";

    const double coins = Owned(kCoin);
    EXPECT_TRUE(Roulette().GiveReward(&Prize(0)));
    EXPECT_DOUBLE_EQ(Owned(kCoin), coins + 2 * income);
}

TEST_F(RouletteTest, ATimePrizeRaisesItsUpgradeAndItsWindowPlaysTheMultiplierAnimation) {
    SeededFarm();
    ASSERT_EQ(EntityFarmSettings::GetUpgradeLevel("town_speed"), 0);
    EXPECT_TRUE(Roulette().GiveReward(&Prize(3)));
    EXPECT_EQ(EntityFarmSettings::GetUpgradeLevel("town_speed"), 1);
    ItemDropInterface* popup = ItemDropInterface::instance();
    ASSERT_NE(popup, nullptr) << "the main scene's popup";
    ASSERT_EQ(popup->queue.size(), 1u);
    const ItemDropQueue& shown = popup->queue.front();
    // A time prize has no item to show, so the queue entry carries a sprite and a text instead.
    EXPECT_FALSE(shown.Item);
    EXPECT_EQ(shown.Sprite, "art/icons/booster");
    EXPECT_EQ(shown.Text, "+10%");

    Frames(4);
    ASSERT_TRUE(popup->IsOpened()) << "the window manager's queue opens it";
    // Cleared just before closing, so a castSuccess found afterwards was played by the close and
    // not by the opening.
    effects.played.clear();
    popup->Close();
    EXPECT_TRUE(
        std::any_of(effects.played.begin(), effects.played.end(),
                    [](const testsupport::EffectSpawns::Played& effect) { return effect.name == "castSuccess"; }));
}

TEST_F(RouletteTest, ATimePrizeAtItsLastLevelIsRefusedAndNotKept) {
    EntityFarmSettings::SetUpgradeLevel("town_speed", 10);
    // Made pending beforehand to show that the refusal clears it. An upgrade with no level left
    // cannot be paid later, unlike a prize that a full storage turns away.
    Roulette().SetPendingReward(&Prize(3), RouletteSettings::Price());
    engine::LogCapture log;
    EXPECT_FALSE(Roulette().GiveReward(&Prize(3)));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"The roulette prize cannot raise the upgrade \"town_speed\": it "
                                                     "has no further level, so the prize is dropped"});
    EXPECT_EQ(Roulette().PendingReward(), nullptr);
    EXPECT_FALSE(ItemDropInterface::HaveItems());
    EXPECT_EQ(EntityFarmSettings::GetUpgradeLevel("town_speed"), 10);
}

TEST_F(RouletteTest, APrizeTheStorageRefusesStaysToBeTakenLater) {
    Prize(1)._rewardItem = kPlank;
    Roulette().UpdateReward();
    PlayerItems::Storage* goods = OwnItems().GetStorage(kPlank);
    // Filled to its capacity, so that the prize finds no room.
    OwnItems().AddItem(kPlank, goods->MaxCapacity(), nullptr, PlayerItems::ProcessMethod::NoCheck);
    engine::LogCapture log;
    EXPECT_FALSE(Roulette().GiveReward(&Prize(1)));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(Roulette().PendingReward(), &Prize(1));
    const Item plainSpin = RouletteSettings::Price();
    EXPECT_TRUE(Item::IsIdentical(&Roulette().PendingPrice(), &plainSpin))
        << "won outside the window, it is taken as a plain spin's";

    // The chip price differs from the plain spin's gems, so the second refusal would show if it
    // overwrote the price already kept.
    Roulette().SetPendingReward(&Prize(1), RouletteSettings::AdsPrice());
    EXPECT_FALSE(Roulette().GiveReward(&Prize(1)));
    EXPECT_EQ(Roulette().PendingPrice().id(), kChip) << "a prize pending already keeps its price";

    OwnItems().RemoveItem(kPlank, Owned(kPlank));
    const double worth = Prize(1).CurrentCount;
    EXPECT_TRUE(Roulette().GiveReward(&Prize(1)));
    EXPECT_EQ(Owned(kPlank), worth);
    EXPECT_EQ(Roulette().PendingReward(), nullptr);
}

TEST_F(RouletteTest, APrizeWonOnAVideoSpinIsStillPendingAfterARestart) {
    // One tick with full chips stops the timer, which gives the fixed -1 in the record below.
    Seconds(1);
    Roulette().SetPendingReward(&Prize(2), RouletteSettings::AdsPrice());
    // Within r, t is the prize's type, c its count and i its place in the list; p is the price
    // paid, item 4 (a chip) once.
    EXPECT_EQ(SavedRecord(), R"({"t":-1,"f":false,"r":{"t":2,"c":1.5,"i":2,"p":{"n":4,"c":1}}})");
    Restart();
    ASSERT_NE(Roulette().PendingReward(), nullptr);
    EXPECT_EQ(Roulette().PendingReward(), &Prize(2));
    EXPECT_EQ(Roulette().PendingPrice().id(), kChip);
    EXPECT_EQ(Roulette().PendingPrice().Count(), 1);

    Roulette().UpdateReward();
    const double gems = Owned(kGem);
    EXPECT_TRUE(Roulette().GiveReward(Roulette().PendingReward()));
    EXPECT_EQ(Owned(kGem), gems + 2) << "1.5 rounds to the even 2";
    Seconds(1);
    EXPECT_EQ(SavedRecord(), R"({"t":-1,"f":false})") << "nothing is pending any more";
}

TEST_F(RouletteTest, ASavedPrizeRecordFindsItsPrizeByPlaceThenByTypeAndCount) {
    struct Case {
        const char* record;
        int expected;  // index, -1 for none
    };
    // The place counts if the type there agrees, even when the count differs, as for type 3 with
    // count 7. With a wrong place (0) or one past the end (9), the search goes by type and count.
    // A type may also be given by name. Type 2 with count 5 matches no prize, and a record without
    // a type finds none.
    const std::vector<Case> cases{
        {R"({"t":2,"c":1.5,"i":2})", 2}, {R"({"t":2,"c":1.5,"i":0})", 2},
        {R"({"t":2,"c":1.5})", 2},       {R"({"t":"ruby","c":1.5})", 2},
        {R"({"t":3,"c":7,"i":3})", 3},   {R"({"t":1,"c":1,"i":9})", 1},
        {R"({"t":2,"c":5})", -1},        {R"({"c":0})", -1},
        {R"({"t":0,"c":2})", 0},
    };
    for (const Case& c : cases) {
        const RouletteReward* found = Roulette().GetReward(JsonObject::FromJson(c.record));
        EXPECT_EQ(found, c.expected < 0 ? nullptr : &Prize(static_cast<size_t>(c.expected))) << c.record;
    }
    EXPECT_EQ(Roulette().GetReward(nullptr), nullptr);
}

// The steps build on one another. The pending chip price is set first so that a leftover would be
// noticed when a record without a price must give 5 gems. IsFirst is set to true by the second
// record, which lets the friend's record, with false and 5, show that it is ignored.
TEST_F(RouletteTest, ARecordWithoutAPriceTakesThePlainSpinsAndOneWithoutAPrizeHasNone) {
    Roulette().SetPendingReward(&Prize(0), RouletteSettings::AdsPrice());
    Roulette().OnDeserialize(Player::Current(),
                             AnyValue(JsonObject::FromJson(R"({"t":5,"f":false,"r":{"t":3,"c":1}})")));
    EXPECT_EQ(Roulette().StartTime(), 5);
    EXPECT_EQ(Roulette().PendingReward(), &Prize(3));
    EXPECT_EQ(Roulette().PendingPrice().id(), kGem);
    EXPECT_EQ(Roulette().PendingPrice().Count(), 5);

    Roulette().OnDeserialize(Player::Current(), AnyValue(JsonObject::FromJson(R"({"t":5,"f":true})")));
    EXPECT_EQ(Roulette().PendingReward(), nullptr);
    EXPECT_TRUE(Roulette().IsFirst);
    Roulette().OnDeserialize(Player::Current(), AnyValue());
    EXPECT_EQ(Roulette().StartTime(), Clocks::time) << "no record: the timer starts now";

    Roulette().OnDeserialize(Player::Create(), AnyValue(JsonObject::FromJson(R"({"t":5,"f":false})")));
    EXPECT_EQ(Roulette().StartTime(), Clocks::time) << "a friend's record changes nothing";
    EXPECT_TRUE(Roulette().IsFirst);
}

TEST_F(RouletteTest, AVideoSpinIsOpenWhileAChipIsOwned) {
    EXPECT_TRUE(RouletteSettings::AdsEnabled());
    SpendAllChips();
    EXPECT_FALSE(RouletteSettings::AdsEnabled());
    // No time has passed since the chips were spent, so the full 7200 s are still to wait.
    EXPECT_EQ(RouletteSettings::SecToAddChips(), Clocks::SecToTime(kPeriod));
}

}  // namespace
