/*
 * Drives the boiler window over the starting town, from the tap that opens it to the reward after
 * a game. Open picks a look from the building it is given or refuses, SetMode writes that look's
 * texts and starts or drops the rain timer, and Activate carries out what the look offers.
 * ShowSuccess pays the reward first and only then tries to show itself, so the tests check the
 * payment apart from the display. Rain is a bonus kept in EntityFarmSettings with its end in quick
 * ticks, while the window's texts count seconds; the helpers convert between the two.
 */
#include "screens/boiler/UIBoiler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../../entities/FarmFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "foundation/Extensions.h"
#include "gui/GUIManager.h"
#include "gui/windows/SampleWindow.h"
#include "player/FarmsRewards.h"
#include "player/Item.h"
#include "screens/hud/ItemDropInterface.h"
#include "screens/hud/SoaringText.h"
#include "services/UIWatchAdButton.h"
#include "tests/support/DailyReward.h"
#include "tests/support/VideoAds.h"
#include "world/views/EntityFarmView.h"
#include "world/views/ModeSwitcher.h"

namespace {

// The main scene's boiler window over the starting town: the boiler, the extra boiler and the rain tower stand
// in it, the rain lasts 4 h a purchase up to 24 h, and the clock counts five quick ticks a second.
class UIBoilerTest : public FarmFixture {
protected:
    // A test upgrade whose level is set by hand. The test that uses it points rainUpgradeName at
    // it and removes its level at the end.
    static constexpr const char* kUpgrade = "rain_power_test";

    UIBoilerTest() : FarmFixture(Town::Main) {
        testsupport::ResetVideoAds();
        Frames(2);
    }
    ~UIBoilerTest() override {
        // The view mode is shared by all farm views, so a test that stops in the upgrade view must
        // not pass it on to the next one.
        EntityFarmView::CurrentMode(EntityFarmView::Mode::Normal);
        testsupport::ResetVideoAds();
    }

    static UIBoiler& Window() { return *GUIManager::GetWindow<UIBoiler>(); }
    static EntityBase* Building(const char* name) { return Own().GetEntity(Named(name)); }
    // A missing text turns into a readable mismatch instead of a crash on a null reference.
    static std::string Shown(const engine::Ref<engine::Text>& text) { return text ? text->GetText() : "<none>"; }
    static bool Visible(const engine::Ref<engine::Text>& text) { return text && text->Owner().ActiveSelf(); }
    static std::string Time(int64_t seconds) { return Clocks::SecToTime(static_cast<float>(seconds)); }
    // Null while no rain runs.
    static std::shared_ptr<Bonus> Rain() { return EntityFarmSettings::BonusGet("bRain"); }
    // A rain running for `seconds` more, bought at multiplier 2.
    static void Raining(int64_t seconds) {
        // The end is an absolute quick tick: 60 s at five ticks a second lie 300 ticks after the
        // current one.
        EntityFarmSettings::BonusApply("bRain", 1.0f, 2.0f, 0.0f,
                                       Clocks::QuickTime + seconds * Clocks::TicksPerSecond());
    }
    // Sets the level only. A test that wants listeners to react has to raise OnUpgradeApplied
    // afterwards.
    static void Level(int32_t level) {
        EntityFarmSettings::UpgradeLevels[EntityFarmSettings::GetUpgradeId(kUpgrade)] = level;
    }
    // One frame for each second, so a handler that runs once a second sees every step and not one
    // jump.
    void Seconds(int count) {
        for (int i = 0; i < count; ++i) {
            calendar.Advance(engine::ticks::kPerSecond);
            Frames(1);
        }
    }

    testsupport::DailyTakenOnOpen daily;
};

TEST_F(UIBoilerTest, OpenRefusesEachWayThePlayerCannotStartAndOpensTheRightLookOtherwise) {
    ASSERT_NE(Building("boiler"), nullptr) << "the starting town has its boiler";
    ASSERT_NE(Building("boiler_extra"), nullptr);
    ASSERT_NE(Building("rain_tower"), nullptr);
    ASSERT_EQ(FarmsRewards::ActiveFarmsCount(), 0) << "no farm of the starting town produces yet";
    UIBoiler& window = Window();
    // arrange runs just before the window is asked to open. mode is compared only in rows that
    // open, so in the others it is a filler; an empty soaring means that no message may show.
    struct Case {
        const char* what;
        const char* building;
        std::function<void()> arrange;
        bool opens;
        UIBoiler::Mode mode;
        std::string soaring;
    };
    EntityFarm* farm = nullptr;
    // The order of the rows matters, because they share one window and one town. The first needs a
    // town in which no farm produces; the fifth seeds a farm, and the boiler rows after it rely on
    // that farm.
    const std::vector<Case> cases = {
        {"no farm produces", "boiler", [] {}, false, UIBoiler::Mode::BoilderStart, "Coming soon!"},
        {"the farms' upgrade view", "rain_tower", [] { EntityFarmView::CurrentMode(EntityFarmView::Mode::Upgrade); },
         false, UIBoiler::Mode::BoilderStart, ""},
        {"a closed rain gate", "rain_tower",
         [&window] {
             window.rainUnlockConditions.isUnlocked = false;
             window.rainUnlockConditions.RequiredLevel = 2;
         },
         false, UIBoiler::Mode::BoilderStart, "Reach level 2 first."},
        {"a building of another kind", "market", [] {}, false, UIBoiler::Mode::BoilderStart, ""},
        {"a closed boiler gate", "boiler",
         [&] {
             farm = SeededFarm();
             window.boilerUnlockConditions.isUnlocked = false;
             window.boilerUnlockConditions.RequiredLevel = 2;
         },
         false, UIBoiler::Mode::BoilderStart, "Reach level 2 first."},
        {"the rain tower", "rain_tower", [] {}, true, UIBoiler::Mode::Rain, ""},
        {"the boiler with a producing farm", "boiler", [] {}, true, UIBoiler::Mode::BoilderStart, ""},
        {"the extra boiler", "boiler_extra", [] {}, true, UIBoiler::Mode::BoilderStart, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A message left from the row before would otherwise be read as this row's.
        SoaringText::instance()->Hide();
        c.arrange();
        EXPECT_EQ(window.Open(Building(c.building)), c.opens);
        EXPECT_EQ(window.IsOpened(), c.opens);
        // The text counts only while the message is showing.
        const std::string soaring = SoaringText::instance()->IsActive() ? SoaringText::instance()->CurrentText() : "";
        EXPECT_EQ(soaring, c.soaring);
        if (c.opens) {
            EXPECT_EQ(window.currentMode, c.mode);
            // The switcher's look numbers are the enum's own values, so reordering the enum would
            // show the wrong look.
            EXPECT_EQ(window.modeSwitcher->Mode(), static_cast<int32_t>(c.mode));
            EXPECT_FALSE(window.farms.empty()) << "the player's farms are taken";
        }
        window.CloseNow();
        EntityFarmView::CurrentMode(EntityFarmView::Mode::Normal);
        // Level 1 opens both gates for the rows that follow. isUnlocked is not put back here.
        window.rainUnlockConditions.RequiredLevel = window.boilerUnlockConditions.RequiredLevel = 1;
    }
    EXPECT_NE(farm, nullptr);
}

TEST_F(UIBoilerTest, EachLookWritesItsTextsAndTheVideoButtonsPlacementAndPrice) {
    // The boiler refuses to open until a farm produces.
    SeededFarm();
    UIBoiler& window = Window();
    ASSERT_TRUE(window.Open(Building("boiler")));
    EXPECT_EQ(Shown(window.timeAction), Time(20));
    EXPECT_EQ(Shown(window.boilerBadge), "x2 - x5");
    // The two looks share one button, so opening must replace both its ad tag and its skip price;
    // the rain look below checks that neither is left over.
    EXPECT_EQ(window.videoButton->actionID, AdTag("x2collect"));
    EXPECT_DOUBLE_EQ(window.videoButton->skipPrice, window.boilerSkipPrice);
    window.CloseNow();

    // Without rain: the time one purchase buys, and no added time.
    ASSERT_TRUE(window.Open(Building("rain_tower")));
    EXPECT_EQ(Shown(window.rainBadge), "x2");
    EXPECT_EQ(Shown(window.timeAction), Time(14400));
    EXPECT_FALSE(Visible(window.addedTimeText));
    // -1 stands for no end to count down to.
    EXPECT_EQ(window.timerEnd, -1);
    EXPECT_EQ(window.videoButton->actionID, AdTag("x2produce"));
    EXPECT_DOUBLE_EQ(window.videoButton->skipPrice, window.rainSkipPrice);
    window.CloseNow();

    // With an hour of rain left: the end one more purchase would reach, counting down each second.
    Raining(3600);
    ASSERT_TRUE(window.Open(Building("rain_tower")));
    // 3600 + 14400 is 18000 s, so the look shows five hours, and three seconds later 17997 s.
    EXPECT_EQ(Shown(window.timeAction), Time(3600 + 14400));
    EXPECT_TRUE(Visible(window.addedTimeText));
    EXPECT_EQ(Shown(window.addedTimeText), "+" + Time(14400));
    Seconds(3);
    EXPECT_EQ(Shown(window.timeAction), Time(3600 + 14400 - 3));
    window.CloseNow();
    // The added time is hidden by the close itself, without waiting for the next look.
    EXPECT_FALSE(Visible(window.addedTimeText));

    // With 23 h left the shown end is capped at a day from now, while the added time still says 4 h.
    Raining(23 * 3600);
    ASSERT_TRUE(window.Open(Building("rain_tower")));
    EXPECT_EQ(Shown(window.timeAction), Time(86400));
    EXPECT_EQ(Shown(window.addedTimeText), "+" + Time(14400));
    window.CloseNow();
}

TEST_F(UIBoilerTest, TheRainTimerRunsOnlyWhileARainEndIsShownAndStopsItselfAtTheEnd) {
    UIBoiler& window = Window();
    // SetMode is called on a window that was never opened; the texts and the timer do not depend
    // on it being open.
    window.SetMode(UIBoiler::Mode::Rain);
    // A planted end makes an unwanted timer visible: if one were running, the text would change to
    // a few seconds.
    window.timerEnd = Clocks::time + 5;
    Seconds(1);
    EXPECT_EQ(Shown(window.timeAction), Time(14400)) << "no rain: no timer";

    Raining(60);
    window.SetMode(UIBoiler::Mode::Rain);
    EXPECT_EQ(Shown(window.timeAction), Time(60 + 14400));
    Seconds(1);
    EXPECT_EQ(Shown(window.timeAction), Time(60 + 14400 - 1));
    // Brings the end close, so the countdown can be watched to 0 without waiting for hours.
    window.timerEnd = Clocks::time + 2;
    Seconds(2);
    EXPECT_EQ(Shown(window.timeAction), Time(0));
    // The end is ahead again, so a timer that was still subscribed would write about 99 s here.
    window.timerEnd = Clocks::time + 100;
    Seconds(1);
    EXPECT_EQ(Shown(window.timeAction), Time(0)) << "the timer unsubscribed itself at the end";

    // Starts the timer anew, so there is one for the change of look to drop.
    window.SetMode(UIBoiler::Mode::Rain);
    window.SetMode(UIBoiler::Mode::BoilderStart);
    window.timerEnd = Clocks::time + 100;
    Seconds(1);
    EXPECT_EQ(Shown(window.timeAction), Time(20)) << "every look drops the rain timer";
}

TEST_F(UIBoilerTest, ARainPurchaseEndsInQuickTicksFourHoursOnUpToADayFromNow) {
    UIBoiler& window = Window();
    const int64_t perSecond = Clocks::TicksPerSecond();
    ASSERT_EQ(perSecond, 5);
    struct Case {
        const char* what;
        int64_t leftSeconds;  // -1: no rain yet
        int64_t endSeconds;   // from now
    };
    // The cap applies to the end and not to the time added: 23 h + 4 h would be 27 h and becomes
    // 24 h, or 432000 quick ticks. With a full day left a purchase moves the end no further.
    for (const Case& c : {Case{"no rain", -1, 14400}, Case{"an hour left", 3600, 3600 + 14400},
                          Case{"23 h left, capped", 23 * 3600, 86400}, Case{"a day left", 86400, 86400}}) {
        SCOPED_TRACE(c.what);
        // Rain from the row before would be extended by this row's purchase.
        EntityFarmSettings::BonusRemove("bRain", true);
        // A quick tick within the second, so that the end is counted in quick ticks, not seconds.
        Ticks(2);
        if (c.leftSeconds >= 0) Raining(c.leftSeconds);
        // Read right before the purchase with no frame between, so the end can be compared
        // exactly.
        const int64_t now = Clocks::QuickTime;
        window.ActivateRain();
        ASSERT_NE(Rain(), nullptr);
        EXPECT_EQ(Rain()->QuickTimeEnd(), now + c.endSeconds * perSecond);
        EXPECT_FLOAT_EQ(Rain()->LocalDropMultiplier, 2.0f);
        EXPECT_FLOAT_EQ(Rain()->LocalTimeMultiplier, 1.0f);
    }
}

TEST_F(UIBoilerTest, TheRainMultiplierDoublesWithEveryUpgradeLevelAndARaisedUpgradeReappliesTheRunningRain) {
    UIBoiler& window = Window();
    window.rainUpgradeName = kUpgrade;
    // The multiplier is 2 at level 0 and doubles with each level: 2 × 2 × 2 = 8 at level 2.
    for (const auto& [level, multiplier] : std::vector<std::pair<int32_t, float>>{{0, 2.0f}, {1, 4.0f}, {2, 8.0f}}) {
        Level(level);
        EXPECT_FLOAT_EQ(window.GetRainMultiplier(), multiplier) << "level " << level;
    }
    Level(0);
    // Without rain an upgrade starts none.
    Extensions::Execute(EntityFarmSettings::OnUpgradeApplied, std::string(kUpgrade), -1, 1);
    EXPECT_EQ(Rain(), nullptr);

    window.ActivateRain();
    const int64_t end = Rain()->QuickTimeEnd();
    // Time passes, so rain that was bought anew would end at a different tick from the one saved
    // above.
    Ticks(7);
    // The level is already raised when the other upgrade is announced. Had that announcement
    // reapplied the rain, the multiplier would be 4 at once, so the 2 below proves that the name
    // is checked.
    Level(1);
    Extensions::Execute(EntityFarmSettings::OnUpgradeApplied, std::string("town_speed"), -1, 1);
    EXPECT_FLOAT_EQ(Rain()->LocalDropMultiplier, 2.0f) << "another upgrade leaves the rain alone";
    Extensions::Execute(EntityFarmSettings::OnUpgradeApplied, std::string(kUpgrade), -1, 1);
    EXPECT_FLOAT_EQ(Rain()->LocalDropMultiplier, 4.0f);
    EXPECT_EQ(Rain()->QuickTimeEnd(), end) << "the same end";
    // The levels are shared by all tests, so the test's own entry is removed.
    EntityFarmSettings::UpgradeLevels.erase(EntityFarmSettings::GetUpgradeId(kUpgrade));
}

TEST_F(UIBoilerTest, ActivateBuysRainAndStaysOpenStartsTheBoilerAndClosesOrClosesTheSuccessLook) {
    SeededFarm();
    UIBoiler& window = Window();
    ASSERT_TRUE(window.Open(Building("rain_tower")));
    window.Activate();
    ASSERT_NE(Rain(), nullptr);
    EXPECT_TRUE(window.IsOpened());
    // Four hours are now running and the look adds the next four, which makes 28800 s.
    EXPECT_EQ(Shown(window.timeAction), Time(2 * 14400)) << "the look shows the next purchase's end";
    window.CloseNow();

    // Drops the sounds of the rain purchase, so the search below sees only what the boiler start
    // plays.
    engine::AudioSystem::Main().ClearRecord();
    ASSERT_TRUE(window.Open(Building("boiler")));
    window.Activate();
    EXPECT_FALSE(window.IsOpened());
    bool autostart = false;
    // Other sounds may be played along with it, so the whole record is searched.
    for (const engine::AudioSystem::Record& played : engine::AudioSystem::Main().Played())
        autostart = autostart || played.item == "autostart";
    EXPECT_TRUE(autostart);
}

// ---- the end of a game ----

class UIBoilerSuccessTest : public UIBoilerTest {
protected:
    // Opening the boiler once lets the window take the player's farms, which ShowSuccess then
    // multiplies. Both farms must exist before that. The check is an EXPECT because ASSERT macros
    // cannot be used in a constructor.
    UIBoilerSuccessTest() {
        farm = Earning(100, 40);
        empty = Earning(30, 0);
        EXPECT_TRUE(Window().Open(Building("boiler")));
        Window().CloseNow();
        Frames(1);
        gems = Owned(Item::GemID());
    }
    static ItemDropInterface& Popup() { return *ItemDropInterface::instance(); }
    // The multiplier popups waiting or shown.
    static size_t MultiplierPopups() {
        size_t count = 0;
        // Only entries reading 3x without an item count, so item drops in the same queue are
        // ignored. A test with another multiplier would get 0.
        for (const ItemDropQueue& entry : Popup().queue)
            count += entry.Text == "3x" && !entry.Item ? 1 : 0;
        return count;
    }
    // Every farm multiplied and the gems the player's at once, whatever the window does.
    void ExpectPaid() {
        // The first farm holds 40 coins, and 40 × 3 is 120. The second holds none, so its cycle of
        // 30 is completed first and then tripled to 90.
        EXPECT_DOUBLE_EQ(farm->CoinsStored, 120.0);
        EXPECT_DOUBLE_EQ(empty->CoinsStored, 90.0) << "an empty farm completes its cycle first";
        EXPECT_DOUBLE_EQ(Owned(Item::GemID()), gems + 5);
    }

    EntityFarm* farm = nullptr;
    EntityFarm* empty = nullptr;
    double gems = 0.0;
};

TEST_F(UIBoilerSuccessTest, TheSuccessLookCountsTheGemsUpAndClosingItShowsTheMultiplier) {
    UIBoiler& window = Window();
    window.ShowSuccess(3.0f, 5);
    // The payment is already complete before the gems are counted up, so the count is display
    // only.
    ExpectPaid();
    ASSERT_TRUE(window.IsOpened());
    EXPECT_EQ(window.currentMode, UIBoiler::Mode::BoilderSuccess);
    EXPECT_EQ(Shown(window.x2Text), "3x");
    EXPECT_TRUE(window.lastCoinEffect) << "the gems' display waits for the close";
    EXPECT_TRUE(window.gemIcon->ActiveSelf());
    std::vector<int> counted;
    // 150 frames of 0.02 s make 3 s. The text is read before each frame, so the first sample is
    // the start value 0.
    for (int frame = 0; frame < 150; ++frame) {
        counted.push_back(std::stoi(Shown(window.gemText)));
        Frames(1, 0.02f);
    }
    EXPECT_EQ(counted.front(), 0);
    EXPECT_TRUE(std::is_sorted(counted.begin(), counted.end()));
    EXPECT_EQ(Shown(window.gemText), "5") << "the count ends on the gems won";

    // Closing runs the waiting gem display once and clears it, then queues the multiplier popup.
    window.Close();
    EXPECT_FALSE(window.lastCoinEffect);
    EXPECT_EQ(MultiplierPopups(), 1u);
    EXPECT_EQ(Popup().queue.front().Sprite, window.boilerBadgeSprite);
}

TEST_F(UIBoilerSuccessTest, AGameWithoutMarksShowsOneXAndNoGems) {
    UIBoiler& window = Window();
    // Multiplier 1 leaves the 40 stored coins as they are, and with no gems there is no icon, no
    // count and no display left waiting.
    window.ShowSuccess(1.0f, 0);
    EXPECT_DOUBLE_EQ(farm->CoinsStored, 40.0);
    EXPECT_DOUBLE_EQ(empty->CoinsStored, 30.0) << "multiplier 1 still completes the empty farm's cycle";
    EXPECT_EQ(Shown(window.x2Text), "1x");
    EXPECT_FALSE(window.gemIcon->ActiveSelf());
    EXPECT_FALSE(window.gemText->Owner().ActiveSelf());
    EXPECT_FALSE(window.lastCoinEffect);
}

// A window that cannot open must not cost the player the game: the reward is paid, the success screen waits
// for the way to be free, and when it still cannot open then, the display is handed out without it.
TEST_F(UIBoilerSuccessTest, AVetoedSuccessScreenStillPaysWaitsForTheWayAndElseHandsTheDisplayOut) {
    UIBoiler& window = Window();
    bool veto = true;
    // The handler reads the local flag by reference, so the test can block and free the window
    // without subscribing again.
    auto token = window.CanOpen.Subscribe([&veto] { return !veto; });
    auto* other = GUIManager::GetWindow<NormalWindow>();
    ASSERT_NE(other, nullptr);

    // Queued while another window is open, shown once it has closed.
    ASSERT_TRUE(other->Open());
    // Two things stand in the way here, the veto and the other window. They are removed one at a
    // time to show that the success screen waits for the other window too.
    window.ShowSuccess(3.0f, 5);
    ExpectPaid();
    EXPECT_FALSE(window.IsOpened());
    EXPECT_TRUE(window.lastCoinEffect);
    veto = false;
    Frames(10);
    EXPECT_FALSE(window.IsOpened()) << "the other window is still in the way";
    other->CloseNow();
    Frames(10);
    EXPECT_TRUE(window.IsOpened());
    EXPECT_EQ(window.currentMode, UIBoiler::Mode::BoilderSuccess);
    window.Close();
    EXPECT_EQ(MultiplierPopups(), 1u);
    // Clears the first popup, so the count at the end starts from zero.
    Popup().CloseNow();
    Popup().queue.clear();

    // Still vetoed when the way is free: the display at once.
    veto = true;
    // The farms are paid a second time, so the sums in ExpectPaid no longer apply and are not
    // checked here.
    window.ShowSuccess(3.0f, 5);
    // The display is still held right after the call; it is handed out during the frames that
    // follow.
    EXPECT_TRUE(window.lastCoinEffect);
    Frames(10);
    EXPECT_FALSE(window.IsOpened());
    EXPECT_FALSE(window.lastCoinEffect) << "the gems fly without the window";
    EXPECT_EQ(MultiplierPopups(), 1u);
    // The handler refers to a local flag, so it has to go before the test returns.
    window.CanOpen.Unsubscribe(token);
}

}  // namespace
