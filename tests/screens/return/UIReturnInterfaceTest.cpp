/*
 * Checks the window that greets a returning player with the coins stored on the farms and offers
 * more for a watched video. A test makes farms with known coins, hands them to the window as its
 * list and opens it, then leaves it through the video, the back key or a button. After that it
 * compares the farms' coins, the next time the bonus is available and the state of the HUD button.
 * The window, the video service, the input and the clock are shared state, so they are set again
 * before a case relies on them.
 */
#include "screens/return/UIReturnInterface.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../../entities/TownFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameStages.h"
#include "engine/ui/Button.h"
#include "entities/farms/EntityFarm.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/Extensions.h"
#include "foundation/ExtensionsText.h"
#include "gui/GUIManager.h"
#include "player/PlayerData.h"
#include "screens/hud/SoaringText.h"
#include "screens/hud/UIReturnButton.h"
#include "tests/support/DailyReward.h"
#include "tests/support/VideoAds.h"

namespace {

// The main scene's welcome-back window (reset hours 6 and 18, a pause of 600 s) over farms of the test's own,
// bought at the side of the starting town; a farm given a seed is producing.
class UIReturnInterfaceTest : public TownFixture {
protected:
    // One farm for Farms to make: the coins it holds when the window counts it, and whether it
    // gets a recipe. A farm without one still counts in the sum shown but earns no bonus.
    struct Farm {
        double coins;
        bool producing;
    };

    // The input and the video service are static and outlive a test, so both are reset here and
    // again in the destructor. The million coins are there for the farms that Farms buys.
    UIReturnInterfaceTest() {
        engine::FrameStages::Install(*runtime);
        engine::Input::Reset();
        testsupport::ResetVideoAds();
        LoadMainScene();
        Frames(5);
        Player::Current()->Items->AddItem(kCoin, 1e6);
    }
    ~UIReturnInterfaceTest() override {
        testsupport::ResetVideoAds();
        engine::Input::Reset();
    }

    static UIReturnInterface& Window() { return *GUIManager::GetWindow<UIReturnInterface>(); }
    // The farms, newest last, as the window's list after a load.
    std::vector<EntityFarm*> Farms(const std::vector<Farm>& farms) {
        std::vector<EntityFarm*> made;
        std::vector<engine::Ref<EntityFarm>> list;
        float x = 20.0f;
        for (const Farm& f : farms) {
            auto* farm = dynamic_cast<EntityFarm*>(EntityBase::Create(Named("farm_apple"), {x, 0.0f, 20.0f}));
            x += 4.0f;
            EXPECT_NE(farm, nullptr);
            if (!farm) continue;
            EXPECT_TRUE(farm->Buy());
            if (f.producing) farm->SetRecipe(farm->ItemsProduced.at(0).Production);
            // Set after Buy and SetRecipe, so that the farm ends up with the given sum whatever
            // those two do to its stored coins.
            farm->CoinsStored = f.coins;
            made.push_back(farm);
            list.emplace_back(farm);
        }
        // Replaces the whole list, so earlier farms and the starting town's own do not count in
        // the sum. An empty argument leaves an empty list, not an unset one.
        Window().existingFarms = list;
        return made;
    }
    void Open() {
        ASSERT_TRUE(Window().Open());
        Frames(30);
    }
    static bool VideoOffered() { return Window().modes->Mode() == 1; }
    static std::string Shown() { return Window().rewardCountText->GetText(); }
    static std::string Shortened(double coins) { return DoubleShortenedHelper::ToStringShortened(coins); }
    // The video ends with the outcome; its answer is taken a frame later.
    void Watch(bool watched) {
        // Exactly one request may be waiting here, so a second Watch in a test relies on
        // FinishVideo having taken the answered one off the list. No frame runs after the answer;
        // the caller decides how many pass before it looks at the coins.
        Window().WatchVideo();
        ASSERT_EQ(AdsVelmora::Requests().size(), 1u);
        EXPECT_EQ(AdsVelmora::Requests()[0].tag, "x2return");
        AdsVelmora::FinishVideo(watched);
    }
    void Back() {
        engine::Input::PressKey(engine::Input::Key::Back);
        Frames(1);
        engine::Input::ReleaseKey(engine::Input::Key::Back);
        Frames(30);
    }
    // The application is paused for that long, then comes back.
    void Away(int64_t seconds) {
        // Leaving and returning are the same event with true and false. The calendar moves between
        // the two, so the window meets the whole absence as one jump.
        Extensions::Execute(Player::OnApplicationPaused, true);
        calendar.Advance(seconds * engine::ticks::kPerSecond);
        Frames(2);
        Extensions::Execute(Player::OnApplicationPaused, false);
        Frames(10);
    }
    // Local time now, and the game clock following it.
    void At(int hour, int minute) {
        // The day is always the 10th, so an expected day of 11 in the reset-hour cases means
        // tomorrow.
        SetLocalNow(Local(2026, 3, 10, hour, minute));
        Frames(2);
    }

    // As a member it is constructed before the constructor's body runs, so it is in place when
    // LoadMainScene is called.
    testsupport::DailyTakenOnOpen dailyTaken;
};

TEST_F(UIReturnInterfaceTest, TheCoinsShownAndTheBonusEachFarmGets) {
    struct Case {
        const char* what;
        std::vector<Farm> farms;
        double shown;
        bool offered;
        std::vector<double> added;
    };
    // Three producing farms with 100 each make 300, under the least bonus of 1000, so 1000 is
    // shown. The bonus is twice the sum counted, 2000, and each of the three gains 2000 / 3, about
    // 666.67. At exactly 1000 nothing is made up, and 400 and 600 gain 800 and 1200. Making up
    // needs a producing farm and some coins: 300 on idle farms stays 300, and a producing farm
    // with 0 stays at 0.
    const Case cases[] = {
        {"a small sum is made up among the producing farms",
         {{100, true}, {100, true}, {100, true}},
         1000,
         true,
         {2000.0 / 3, 2000.0 / 3, 2000.0 / 3}},
        {"a small sum without a producing farm is shown as it is", {{200, false}, {100, false}}, 300, false, {0, 0}},
        {"a large sum counts every farm, only producing ones double",
         {{600, true}, {500, false}},
         1100,
         true,
         {1200, 0}},
        {"exactly the least bonus is not made up", {{400, true}, {600, true}}, 1000, true, {800, 1200}},
        {"producing farms without coins get nothing", {{0, true}}, 0, false, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdsVelmora::videoReady = true;
        // A bonus given in an earlier case would hold back the offer until the next reset hour; -1
        // makes it available again.
        Window().bonusNextAvailable = -1;
        const std::vector<EntityFarm*> farms = Farms(c.farms);
        Open();
        EXPECT_EQ(Shown(), Shortened(c.shown));
        EXPECT_DOUBLE_EQ(Window().CurrentCoinsStored, c.shown);
        EXPECT_EQ(VideoOffered(), c.offered);
        EXPECT_EQ(Window().buttonText->GetText(), ExtensionsText::Localize("makeDouble"));

        // Read after the opening and before the video's answer, so that the difference below is
        // the bonus alone.
        std::vector<double> before;
        for (EntityFarm* farm : farms)
            before.push_back(farm->CoinsStored);
        if (c.offered) {
            Watch(true);
        } else {
            // The video button only closes: nothing is asked for, nothing spent.
            Window().WatchVideo();
            EXPECT_TRUE(AdsVelmora::Requests().empty());
        }
        Frames(30);
        EXPECT_FALSE(Window().IsOpened());
        for (size_t i = 0; i < farms.size(); ++i)
            EXPECT_NEAR(farms[i]->CoinsStored - before[i], c.added[i], 1e-6) << "farm " << i;
        EXPECT_EQ(Window().isBonusAvailable(), !c.offered) << "only a bonus given uses the period";
        // Farms places each list from x = 20 again, so these farms leave the town before the next
        // case puts its own there.
        for (EntityFarm* farm : farms)
            farm->Destroy(false, true);
        Frames(2);
    }
}

TEST_F(UIReturnInterfaceTest, TheBonusTakenIsAvailableAgainAtTheNextResetHour) {
    struct Case {
        std::vector<int32_t> hours;
        int hour, minute;
        int day, nextHour;
    };
    // The next reset is the first listed hour strictly after now, or the first one tomorrow when
    // none is left. At 10:00 with 6 and 18 it is 18:00 the same day; at exactly 18:00 that hour
    // counts as passed and it is 6:00 tomorrow. An empty list behaves like the single hour 5.
    const Case cases[] = {
        {{6, 18}, 20, 30, 11, 6}, {{6, 18}, 10, 0, 10, 18}, {{6, 18}, 5, 59, 10, 6}, {{6, 18}, 18, 0, 11, 6},
        {{10}, 10, 30, 11, 10},   {{}, 5, 20, 11, 5},       {{}, 4, 0, 10, 5},
    };
    const std::vector<EntityFarm*> farms = Farms({{50, true}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << " over " << c.hours.size() << " hours");
        Window().bonusResetHours = c.hours;
        Window().bonusNextAvailable = -1;
        At(c.hour, c.minute);
        Window().existingFarms = std::vector<engine::Ref<EntityFarm>>{engine::Ref<EntityFarm>(farms[0])};
        Window().GetTotalCoins();
        Window().ApplyBonus();
        const int64_t next = Clocks::ToTime(Local(2026, 3, c.day, c.nextHour));
        EXPECT_EQ(Window().bonusNextAvailable, next);
        EXPECT_FALSE(Window().isBonusAvailable());
        // One second before the reset hour the bonus is still held back, and at the hour itself it
        // is free: the stored time is the first moment of availability.
        SetLocalNow(Local(2026, 3, c.day, c.nextHour) - engine::ticks::kPerSecond);
        Frames(2);
        EXPECT_FALSE(Window().isBonusAvailable());
        SetLocalNow(Local(2026, 3, c.day, c.nextHour));
        Frames(2);
        EXPECT_TRUE(Window().isBonusAvailable());
    }
}

TEST_F(UIReturnInterfaceTest, TheVideoAnswerIsTakenOneFrameLaterAndAFailureGivesNothing) {
    AdsVelmora::videoReady = true;
    const std::vector<EntityFarm*> farms = Farms({{700, true}, {500, true}});
    Open();
    Watch(true);
    EXPECT_DOUBLE_EQ(farms[0]->CoinsStored, 700) << "not yet";
    Frames(1);
    // Twice the counted coins come on top of the stored ones: 700 + 1400 = 2100 and 500 + 1000 =
    // 1500.
    EXPECT_DOUBLE_EQ(farms[0]->CoinsStored, 2100);
    EXPECT_DOUBLE_EQ(farms[1]->CoinsStored, 1500);
    EXPECT_FALSE(Window().IsOpened());

    // Clears the wait left by the bonus just given, so that the second opening has an offer to
    // fail. The failure must then leave this period unused.
    Window().bonusNextAvailable = -1;
    Open();
    Watch(false);
    Frames(3);
    EXPECT_FALSE(Window().IsOpened());
    EXPECT_DOUBLE_EQ(farms[0]->CoinsStored, 2100);
    EXPECT_TRUE(Window().isBonusAvailable());
    ASSERT_NE(SoaringText::instance(), nullptr);
    EXPECT_EQ(SoaringText::instance()->CurrentText(), ExtensionsText::Localize("ads_skipped"));
}

TEST_F(UIReturnInterfaceTest, ClosedByTheBackKeyTheOfferGoesToTheHudButtonAndComesBackWithTheKeptCount) {
    UIReturnButton* button = UIReturnButton::Instance();
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->button->Owner().ActiveSelf());
    AdsVelmora::videoReady = true;
    const std::vector<EntityFarm*> farms = Farms({{300, true}, {900, false}});
    Open();
    EXPECT_EQ(Shown(), Shortened(1200));
    Back();
    EXPECT_FALSE(Window().IsOpened());
    EXPECT_TRUE(button->button->Owner().ActiveSelf());
    EXPECT_TRUE(Window().IsX2Mode);

    // The farms change meanwhile; the window shows what it offered.
    farms[1]->CoinsStored = 5000;
    button->button->OnClick().Invoke();
    Frames(30);
    ASSERT_TRUE(Window().IsOpened());
    // A new count would show 300 + 5000 = 5300; the kept one is still 300 + 900.
    EXPECT_EQ(Shown(), Shortened(1200));
    EXPECT_EQ(Window().buttonText->GetText(), ExtensionsText::Localize("take_reward"));
    EXPECT_TRUE(VideoOffered());
    Watch(true);
    Frames(30);
    EXPECT_DOUBLE_EQ(farms[0]->CoinsStored, 900);
    EXPECT_FALSE(Window().IsX2Mode);
    EXPECT_FALSE(button->button->Owner().ActiveSelf());
}

TEST_F(UIReturnInterfaceTest, ClosedWithItsOwnButtonsOrWithNothingToGiveTheHudButtonStaysHidden) {
    UIReturnButton* button = UIReturnButton::Instance();
    ASSERT_NE(button, nullptr);
    AdsVelmora::videoReady = true;
    Farms({{300, false}});
    Open();
    Back();
    EXPECT_FALSE(button->button->Owner().ActiveSelf()) << "no producing farm, no offer";
    EXPECT_FALSE(Window().IsX2Mode);

    // This farm produces and a video is ready, so the back key alone would pass the offer to the
    // HUD button. That it stays hidden can only come from ButtonClose.
    Farms({{300, true}});
    Open();
    Window().ButtonClose();
    Frames(30);
    Open();
    Back();
    EXPECT_FALSE(button->button->Owner().ActiveSelf()) << "the close button took the offer for the run";
}

TEST_F(UIReturnInterfaceTest, ALoadOpensTheWindowOnlyWithCoinsAndALongPauseOpensItAnyway) {
    Farms({});
    Extensions::Execute(Player::OnAfterLoaded, Player::Current(), false);
    Frames(5);
    EXPECT_FALSE(Window().IsOpened()) << "the starting town's farms hold no coins";

    // The limit is a strict comparison, so 600 does not pass it and 601 does. No coins have been
    // added by then: the length of the pause alone opens the window.
    Away(600);
    EXPECT_FALSE(Window().IsOpened()) << "600 s is not more than the pause it waits for";

    Away(601);
    EXPECT_TRUE(Window().IsOpened());
    EXPECT_FALSE(VideoOffered()) << "no video is ready";
}

TEST_F(UIReturnInterfaceTest, TheLoadedFarmsWithCoinsOpenTheWindow) {
    EntityFarm* farm = Farms({{0, true}})[0];
    farm->CoinsStored = 40;
    Extensions::Execute(Player::OnAfterLoaded, Player::Current(), false);
    Frames(5);
    EXPECT_TRUE(Window().IsOpened());
    ASSERT_TRUE(Window().existingFarms.has_value());
    EXPECT_NE(std::find(Window().existingFarms->begin(), Window().existingFarms->end(), engine::Ref<EntityFarm>(farm)),
              Window().existingFarms->end());
    // The 40 coins are made up to 1000 although no video is ready, so the making up does not
    // depend on an offer.
    EXPECT_EQ(Shown(), Shortened(1000));
}

TEST_F(UIReturnInterfaceTest, TheNextAvailabilityIsSavedAsRWindowAndReadBackByTheNextRun) {
    EXPECT_EQ(PlayerData::Get<int64_t>("rWindow", true), -1) << "available";
    // A time already passed is saved as -1, while one still ahead is saved as it is.
    Window().bonusNextAvailable = Clocks::time - 5;
    EXPECT_EQ(PlayerData::Get<int64_t>("rWindow", true), -1) << "a passed time is available too";

    Farms({{50, true}});
    Window().GetTotalCoins();
    Window().ApplyBonus();
    const int64_t next = Window().bonusNextAvailable;
    ASSERT_GT(next, Clocks::time);
    EXPECT_EQ(PlayerData::Get<int64_t>("rWindow", true), next);
    ASSERT_TRUE(Player::Current()->Save(true));

    // The expected time is kept by value and the window is looked up again in the new scene, so
    // the equality below rests on the saved profile.
    EndRun();
    LoadMainScene();
    Frames(5);
    EXPECT_EQ(Window().bonusNextAvailable, next);
    EXPECT_FALSE(Window().isBonusAvailable());

    // A stored -1 or 0 is available at once, and so is a profile saved before the key was written.
    for (std::optional<int64_t> stored :
         {std::optional<int64_t>{-1}, std::optional<int64_t>{0}, std::optional<int64_t>{}}) {
        // An empty optional leaves the key out, and the window then reads 0 instead of keeping its
        // earlier value. Zero is a time long passed, so it frees the bonus just as -1 does.
        auto data = std::make_shared<JsonObject>();
        if (stored) data->Set("rWindow", AnyValue(*stored));
        PlayerData::Get()->Deserialize(data);
        EXPECT_EQ(Window().bonusNextAvailable, stored.value_or(0));
        EXPECT_TRUE(Window().isBonusAvailable());
    }
}

}  // namespace
