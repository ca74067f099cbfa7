/*
 * Runs the special offers inside a loaded main town and checks when an offer starts, ends, cools
 * down, is saved and is restored. Two clocks drive the tests: Seconds moves the calendar, on which
 * offers end and cooldowns run out, while FrameSeconds passes the frame time that a delayed try
 * needs, so most restarts of an offer take both. The fixture subscribes to the three static
 * callbacks and notes each call as text in events, with times relative to start. The last tests
 * leave the schedule and check packs, prices and the loading of an older profile.
 */
#include "player/SpecialOffers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../entities/FarmFixture.h"
#include "foundation/JSONHelper.h"
#include "gui/GUIManager.h"
#include "gui/UIDialog.h"
#include "player/BankBundles.h"
#include "player/VirtualGood.h"
#include "screens/shop/UISuperOfferInterface.h"
#include "tests/support/DailyReward.h"
#include "tests/support/Dialog.h"

namespace {

// The main scene's bank and offers: gems_small (60 gems at 4.99) sold as the one offer against gems_base (the same
// at 9.99), and town_income_pack raising town_income; offers open at level 2, run an hour and cool down for a day.
// The profile starts new, at level 1.
class SpecialOffersTest : public FarmFixture {
protected:
    static constexpr int32_t kGem = 1;
    // Added up they give the 90000 in the expected "end at 90000" texts: 3600 s of offer and 86400
    // s of cooldown, both counted from the offer's beginning.
    static constexpr int64_t kOfferTime = 3600, kCooldown = 86400;

    SpecialOffersTest() : FarmFixture(Town::Main) {
        // The base class has loaded the scene by now, so this drops whatever offer state is in the
        // statics before the listeners below are attached.
        ResetOffers();
        // The scene's own listeners stay: the HUD's offer button opens the offer window at every beginning.
        beginToken = SpecialOffers::OnOfferBegin.Subscribe(
            [this](const OfferType& offer, int64_t end) { events.push_back("begin " + offer.MainTag + Rel(end)); });
        refreshToken = SpecialOffers::OnOfferRefresh.Subscribe(
            [this](const OfferType& offer, int64_t end) { events.push_back("refresh " + offer.MainTag + Rel(end)); });
        endToken = SpecialOffers::OnOfferEnd.Subscribe([this](int64_t next) { events.push_back("end" + Rel(next)); });
        // Taken after the load, so that Rel gives 3600 for an offer that begins before any Seconds
        // call.
        start = Clocks::time;
    }
    // The callbacks are static and outlive the fixture, and the lambdas capture this. Without the
    // unsubscribing, an offer event in a later test would call into a destroyed object.
    ~SpecialOffersTest() override {
        SpecialOffers::OnOfferBegin.Unsubscribe(beginToken);
        SpecialOffers::OnOfferRefresh.Unsubscribe(refreshToken);
        SpecialOffers::OnOfferEnd.Unsubscribe(endToken);
        ResetOffers();
    }

    // Offer and Timeout are static and would carry over into the next test. A Timeout of -1 stands
    // for no scheduled time, the same value a profile without offer data loads with.
    static void ResetOffers() {
        SpecialOffers::Offer.reset();
        SpecialOffers::Timeout = -1;
        testsupport::CloseDialog();
    }

    // Looked up on each call, so a test does not hold a reference across Restart, which loads the
    // scene again.
    static SpecialOffers& Offers() { return *SpecialOffers::instance(); }
    static VirtualGood& Pack(const char* tag) { return *BankBundles::getByTag(tag); }
    // A second relative to the test's start.
    std::string Rel(int64_t second) const { return " at " + std::to_string(second - start); }
    // Jumps the calendar in one step and runs a single frame for the game to notice it.
    // Seconds(3599) is therefore one frame, too little frame time for a delayed try to come due.
    void Seconds(int64_t seconds) {
        calendar.Advance(seconds * engine::ticks::kPerSecond);
        Frames(1);
    }
    // Frame time for the delayed try; the game clock stands still.
    void FrameSeconds(float seconds) { Frames(static_cast<int>(seconds * 10), 0.1f); }
    // Level 2 opens the offers, and a try follows.
    void OpenOffers() {
        Player::Current()->level(2);
        // The extra 0.2 s is two more frames of 0.1 s, which covers the cut to a whole number of
        // frames and the rounding of the steps.
        FrameSeconds(SpecialOffers::kTryDelay + 0.2f);
        ASSERT_TRUE(SpecialOffers::IsActive());
    }
    // Saves first, because the record is read from the saved "cdt" text and not from the live
    // object. "none" tells a missing "offers" member from an empty one, which reads "{}".
    std::string SavedRecord() {
        Player::Current()->Save(true);
        const JsonObjectPtr cdt = JsonObject::FromJson(Player::param.Get("cdt"));
        const JsonObjectPtr record = JSONHelper::Get<JsonObjectPtr>(cdt, "offers", nullptr);
        return record ? record->ToJson() : std::string("none");
    }
    Player* Restart(int64_t secondsAway) {
        Player::Current()->Save(true);
        // The run ends before the calendar moves, so the time away passes with no scene there to
        // react to it. The next load has to work out what happened meanwhile.
        EndRun();
        calendar.Advance(secondsAway * engine::ticks::kPerSecond);
        return LoadMainScene();
    }

    std::vector<std::string> events;
    Callback<void(const OfferType&, int64_t)>::Token beginToken, refreshToken;
    Callback<void(int64_t)>::Token endToken;
    int64_t start = 0;
    // The town's daily window would open two seconds in and hold the offers back.
    testsupport::DailyTakenOnOpen dailyTaken;
};

TEST_F(SpecialOffersTest, TheFirstOfferStartsFiveSecondsAfterTheFirstTry) {
    // Ten seconds are longer than the try delay, so it is the level and not the delay that holds
    // the offer back here.
    FrameSeconds(10);
    EXPECT_FALSE(SpecialOffers::IsActive()) << "the gate is closed at level 1";
    Player::Current()->level(2);
    // Stops 0.3 s short of the delay; the 0.5 s further down then passes it by 0.2 s.
    FrameSeconds(SpecialOffers::kTryDelay - 0.3f);
    EXPECT_FALSE(SpecialOffers::IsActive());
    FrameSeconds(0.5f);
    ASSERT_TRUE(SpecialOffers::IsActive());
    EXPECT_EQ(SpecialOffers::Offer->MainTag, "gems_small");
    EXPECT_EQ(SpecialOffers::Timeout, start + kOfferTime);
    EXPECT_EQ(events, std::vector<std::string>{"begin gems_small at 3600"}) << "the gate and the level-up tried both";
    // While an offer runs, "o" holds its main tag and "t" its end.
    EXPECT_EQ(SavedRecord(), "{\"o\":\"gems_small\",\"t\":" + std::to_string(start + kOfferTime) + "}");
    // The HUD's offer button opened the offer's window at its beginning.
    UISuperOfferInterface* window = GUIManager::GetWindow<UISuperOfferInterface>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsOpened());
    EXPECT_EQ(window->newPrice->GetText(), "4.99 $");
    EXPECT_EQ(window->oldPrice->GetText(), "9.99 $");

    // Checks both sides of the boundary: at second 3599 the offer still runs, at 3600 it is over.
    Seconds(kOfferTime - 1);
    EXPECT_TRUE(SpecialOffers::IsActive());
    EXPECT_TRUE(window->IsOpened());
    Seconds(1);
    EXPECT_FALSE(SpecialOffers::IsActive());
    EXPECT_EQ(events.back(), "end at 90000");
    // The window closes one second after the offer's end and not in the same frame, so the check
    // needs this step.
    Seconds(1);
    EXPECT_FALSE(window->IsOpened()) << "the window went with its offer";
}

TEST_F(SpecialOffersTest, AnOpenWindowDefersTheOfferUntilItCloses) {
    testsupport::AddDialog();
    UIDialog::Show("title", "text", {std::make_shared<UIDialogButton::ButtonDefault>("OK")});
    Player::Current()->level(2);
    // Goes past the delay, so the try has been made and now waits in the window queue behind the
    // dialog.
    FrameSeconds(SpecialOffers::kTryDelay + 1);
    EXPECT_FALSE(SpecialOffers::IsActive());
    EXPECT_GE(GUIManager::QueuedCount(), 1u);
    testsupport::CloseDialog();
    // The queue looks again 0.05 s after the close.
    Frames(4);
    EXPECT_TRUE(SpecialOffers::IsActive());

    // The window's own open conditions hold it back the same way.
    Offers().StopOffer();
    // The clock has stood still since the offer began, so these 90000 s land exactly on the end of
    // its cooldown, and the timer makes a new try.
    Seconds(kOfferTime + kCooldown);
    UISuperOfferInterface* window = GUIManager::GetWindow<UISuperOfferInterface>();
    ASSERT_NE(window, nullptr);
    // One subscriber that returns false is enough to keep the window from opening, and with it the
    // offer from starting.
    const auto veto = window->CanOpen.Subscribe([] { return false; });
    FrameSeconds(SpecialOffers::kTryDelay + 1);
    EXPECT_FALSE(SpecialOffers::IsActive());
    window->CanOpen.Unsubscribe(veto);
    // The offer asks again at each look at the queue, 0.05 s apart.
    Frames(4);
    EXPECT_TRUE(SpecialOffers::IsActive());
}

// A try queued behind a window outlives an offer that began and ended meanwhile: the cooldown holds it back.
TEST_F(SpecialOffersTest, ATryQueuedBehindAWindowWaitsOutTheCooldownOfAnOfferThatEndedMeanwhile) {
    testsupport::AddDialog();
    UIDialog::Show("title", "text", {std::make_shared<UIDialogButton::ButtonDefault>("OK")});
    Player::Current()->level(2);
    FrameSeconds(SpecialOffers::kTryDelay + 1);
    ASSERT_GE(GUIManager::QueuedCount(), 1u);
    // Starts the offer directly, without the delay or the queue, while the earlier try still waits
    // behind the dialog.
    Offers().TakeOffer();
    ASSERT_TRUE(SpecialOffers::IsActive());
    Pack("gems_small").Purchase();
    ASSERT_FALSE(SpecialOffers::IsActive());
    testsupport::CloseDialog();
    // The offer's window, opened at its beginning, goes at the next second.
    Seconds(1);
    Frames(4);
    // An empty queue proves that the waiting try has had its turn. Without this check the next
    // line would also pass if the try were still waiting.
    EXPECT_EQ(GUIManager::QueuedCount(), 0u);
    EXPECT_FALSE(SpecialOffers::IsActive()) << "the stale try skipped the cooldown";
    EXPECT_EQ(SpecialOffers::Timeout, start + kOfferTime + kCooldown);
}

TEST_F(SpecialOffersTest, ThePackBoughtEarlyEndsTheOfferAndTheCooldownCountsFromItsScheduledEnd) {
    OpenOffers();
    Seconds(600);
    const double gems = Owned(kGem);
    Pack("gems_small").Purchase();
    EXPECT_EQ(Owned(kGem), gems + 60);
    EXPECT_FALSE(SpecialOffers::IsActive());
    // Bought 600 s in, the pack leaves 3000 s of the offer unused. They still count, so the next
    // offer is 3000 + 86400 = 89400 s away.
    EXPECT_EQ(SpecialOffers::Timeout - Clocks::time, kOfferTime - 600 + kCooldown);
    EXPECT_EQ(events.back(), "end at 90000");
    // With no offer running the record has no "o", and "t" is now the end of the cooldown.
    EXPECT_EQ(SavedRecord(), "{\"t\":" + std::to_string(start + kOfferTime + kCooldown) + "}");

    // Lands one second before the cooldown ends. The explicit try that follows must fail although
    // it gets its full delay.
    Seconds(kOfferTime - 600 + kCooldown - 1);
    Offers().TryTakeOffer();
    FrameSeconds(SpecialOffers::kTryDelay + 1);
    EXPECT_FALSE(SpecialOffers::IsActive()) << "still cooling down";
    Seconds(1);
    FrameSeconds(SpecialOffers::kTryDelay + 1);
    EXPECT_TRUE(SpecialOffers::IsActive()) << "the timer tried at the cooldown's end";
}

TEST_F(SpecialOffersTest, AnOfferThatEndedWhileTheGameWasClosedIsGoneAndItsCooldownCountsFromItsEnd) {
    OpenOffers();
    // Two hours away puts the load one hour after the offer's end. The cooldown must still run
    // from second 3600, not from the load at 7200.
    Restart(2 * kOfferTime);
    EXPECT_FALSE(SpecialOffers::IsActive());
    EXPECT_EQ(SpecialOffers::Timeout, start + kOfferTime + kCooldown);
    EXPECT_EQ(events.back(), "end at 90000") << "raised by the refresh after the load";
}

TEST_F(SpecialOffersTest, ARunningOfferIsRestoredAndAPastTimeoutStartsAnOfferSoonAfterTheLoad) {
    OpenOffers();
    Restart(600);
    ASSERT_TRUE(SpecialOffers::IsActive());
    // A restored offer is announced as a refresh with its old end, not as a new beginning.
    EXPECT_EQ(events.back(), "refresh gems_small at 3600");

    Offers().StopOffer();
    // Sets up a saved state with no offer and a cooldown that ran out ten seconds ago. The load
    // alone must not start an offer; that takes the next second's try and its delay.
    SpecialOffers::Timeout = Clocks::time - 10;
    Restart(60);
    EXPECT_FALSE(SpecialOffers::IsActive());
    Seconds(1);
    FrameSeconds(SpecialOffers::kTryDelay + 1);
    EXPECT_TRUE(SpecialOffers::IsActive());
}

TEST_F(SpecialOffersTest, AnOfferWhosePackRaisesAnUpgradeAtItsLastLevelIsNeverChosen) {
    // Points the scene's one offer at the upgrade pack, so no other offer can be chosen in its
    // place.
    Offers().Offers.front().MainTag = "town_income_pack";
    EntityFarmSettings::SetUpgradeLevel("town_income", 5);
    Offers().TakeOffer();
    EXPECT_FALSE(SpecialOffers::IsActive());
    // At level 4 the pack still has one step to give, so the same offer is now accepted. Buying it
    // takes the upgrade to level 5, where it was refused above.
    EntityFarmSettings::SetUpgradeLevel("town_income", 4);
    Offers().TakeOffer();
    ASSERT_TRUE(SpecialOffers::IsActive());

    const double coins = Owned(kCoin);
    Pack("town_income_pack").Purchase();
    EXPECT_EQ(EntityFarmSettings::GetUpgradeLevel("town_income"), 5);
    // The player is still at level 1, since TakeOffer does not wait for level 2. The pack's coins
    // are thus 1000 + 1 * 250 = 1250.
    EXPECT_EQ(Owned(kCoin), coins + 1000 + 250) << "1000 + L * 250 at level 1";
    EXPECT_FALSE(SpecialOffers::IsActive());
}

TEST_F(SpecialOffersTest, APauseAndAResumeTellTheListenersWhereTheOffersStand) {
    OpenOffers();
    // Drops the beginning noted by OpenOffers, so that just the calls made by the pause and the
    // resume remain.
    events.clear();
    runtime->Pause();
    runtime->Resume();
    EXPECT_EQ(events, (std::vector<std::string>{"refresh gems_small at 3600", "refresh gems_small at 3600"}));
}

TEST_F(SpecialOffersTest, AFriendsProfileLeavesTheOffersAlone) {
    OpenOffers();
    Player* friendPlayer = Player::Create();
    // Applied to the running game, this record would end the offer and set Timeout to 5. The
    // profile passed in is not the current one, so both must stay as they are.
    Offers().OnDeserialize(friendPlayer, AnyValue(JsonObject::FromJson(R"({"t":5})")));
    EXPECT_TRUE(SpecialOffers::IsActive());
    EXPECT_EQ(SpecialOffers::Timeout, start + kOfferTime);
}

TEST_F(SpecialOffersTest, AnOfferWaitsForItsQuests) {
    // Quest 1 is not done in the new profile, and even a direct TakeOffer respects that.
    Offers().Offers.front().QuestsRequired = {1};
    Offers().TakeOffer();
    EXPECT_FALSE(SpecialOffers::IsActive());
}

TEST_F(SpecialOffersTest, TheSaleIsTheDiscountAgainstTheBasePackInWholePercent) {
    struct Case {
        const char* main;
        const char* base;
        float mainPrice;
        float basePrice;
        int32_t sale;
    };
    // 4.99 against 9.99 saves 50.05 percent, given as 50. Exact halves go to the even number: 1
    // against 8 saves 87.5 and gives 88, while 3 against 8 saves 62.5 and gives 62. A base pack
    // that is not found, or one with a price of 0, gives -1, as there is nothing to compare with.
    for (const Case& c :
         {Case{"gems_small", "gems_base", 4.99f, 9.99f, 50}, Case{"gems_small", "none", 4.99f, 9.99f, -1},
          Case{"gems_small", "gems_base", 1.0f, 8.0f, 88}, Case{"gems_small", "gems_base", 3.0f, 8.0f, 62},
          Case{"gems_small", "gems_base", 1.0f, 0.0f, -1}}) {
        Pack("gems_small").price = c.mainPrice;
        Pack("gems_base").price = c.basePrice;
        OfferType offer{c.main, c.base};
        EXPECT_EQ(offer.SaleAmount(), c.sale) << c.mainPrice << " against " << c.basePrice << " of " << c.base;
    }
}

TEST_F(SpecialOffersTest, APackHandsOutItsAvailableEntriesUpToItsMaximum) {
    VirtualGood pack;
    // Each entry's count is "C + L", the amount owned plus the player's level, here 1. With the 6
    // candies added below, the candy entry therefore depends on what the player owns.
    for (int32_t id : {0, 1, 2, 3, 10, 7, 5})
        pack.BundleContent.push_back({ItemDynamic(id, "C + L"), {}});
    // Index 4 is the entry with id 10, which the unfinished quest now holds back.
    pack.BundleContent[4].QuestsRequired = {1};
    OwnItems().AddItem(kCandy, 6);
    std::vector<std::string> handed;
    for (const Item& item : pack.GetItems())
        handed.push_back(item.Name() + " " + std::to_string(static_cast<int>(item.Count())));
    const auto plusLevel = [](int32_t id) { return std::to_string(static_cast<int>(Owned(id)) + 1); };
    const int coins = static_cast<int>(Owned(kCoin)) + 1;
    EXPECT_EQ(handed, (std::vector<std::string>{"coin " + plusLevel(kCoin), "gem " + plusLevel(kGem),
                                                "candy " + plusLevel(kCandy), "experience " + plusLevel(3)}));
    // The pack's amount is the count of its first entry, the coins. A pack without entries gives
    // 0, as the last line of the test checks.
    EXPECT_EQ(pack.Amount(), coins);
    // Seven entries less the one held back leave six. The skipped entry does not use up a place,
    // so the last id 5 still gets in.
    pack.MaxItems = 6;
    EXPECT_EQ(pack.GetItems().size(), 6u) << "the booster waits for its quest";
    EXPECT_EQ(pack.GetItems().back().id(), 5);

    EXPECT_EQ(pack.Currency(), "$");
    pack.price = 4.99f;
    EXPECT_EQ(pack.PriceText(), "4.99 $");
    pack.currency = "EUR";
    EXPECT_EQ(pack.PriceText(), "4.99 EUR");
    // Contains looks at the pack's content and not at what can be handed out, so it finds id 10
    // although its quest is open.
    EXPECT_TRUE(pack.Contains(10));
    EXPECT_FALSE(pack.Contains(8));
    EXPECT_EQ(VirtualGood().Amount(), 0);
}

TEST_F(SpecialOffersTest, AProfileFromBeforeTheRouletteAndOffersLoadsThemWithTheirDefaultsAndKeepsTheRest) {
    // Saved by the build before the roulette, the bank and the offers; its custom data holds one other member.
    EndRun();
    // The text has to be swapped between two runs: the old one has ended, and the next load reads
    // the slot.
    prefs.SetString(Player::SlotKey(0), FixtureText("player/data_0_landed.txt"));
    // Guards against a fixture that was not found, since an empty text would not test the loading
    // of an older profile.
    ASSERT_FALSE(prefs.GetString(Player::SlotKey(0)).empty());
    Player* own = LoadMainScene();
    EXPECT_EQ(own->LastLoadError, "");
    EXPECT_FALSE(SpecialOffers::IsActive());
    EXPECT_EQ(SpecialOffers::Timeout, -1);
    EXPECT_EQ(Owned(4), 3) << "the starting chips";
    own->Save(true);
    const JsonObjectPtr cdt = JsonObject::FromJson(Player::param.Get("cdt"));
    ASSERT_NE(cdt, nullptr);
    // The older profile's own member must survive the load and save next to the newly added ones.
    EXPECT_EQ(JSONHelper::Get<int32_t>(cdt, "old", 0), 5);
    const JsonObjectPtr offers = JSONHelper::Get<JsonObjectPtr>(cdt, "offers", nullptr);
    ASSERT_NE(offers, nullptr);
    // The member is written but empty: no offer means no "o", and a Timeout of -1 leaves out "t".
    EXPECT_EQ(offers->ToJson(), "{}");
    const JsonObjectPtr roulette = JSONHelper::Get<JsonObjectPtr>(cdt, "rlt", nullptr);
    ASSERT_NE(roulette, nullptr);
    EXPECT_FALSE(JSONHelper::Get<bool>(roulette, "f", true));
    EXPECT_EQ(JSONHelper::Get<int64_t>(roulette, "t", 0), Clocks::time);
    EXPECT_EQ(roulette->Find("r"), nullptr);
}

}  // namespace
