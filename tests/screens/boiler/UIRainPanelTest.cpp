/*
 * Starts and ends the rain bonus through EntityFarmSettings, steps the game clock, and checks how
 * the HUD panel and everything that follows it react. The path under test runs from BonusApply or
 * BonusRemove to the panel's active state and texts, and from there through OnActiveStateChanged
 * to the rain effect, the music and the singer. The fixture records that event in raised, so a
 * test can check the order and the number of changes as well as the final state. The bonus, the
 * clock and the events are static state shared with the game code, so subscriptions and changed
 * values have to be undone.
 */
#include "screens/boiler/UIRainPanel.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "../../entities/FarmFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/Extensions.h"
#include "gui/GUIManager.h"
#include "gui/Language.h"
#include "gui/text/LanguageReciever.h"
#include "screens/boiler/UIBoiler.h"
#include "screens/boiler/UIBoilerCroonerAnimReseter.h"
#include "tests/support/DailyReward.h"
#include "visuals/RainEffect.h"

namespace {

// The HUD's rain panel, the rain over the town and the singer of the boiler window, as the main scene has them.
class UIRainPanelTest : public FarmFixture {
protected:
    // The subscription comes before the two start-up frames, so an event raised during them would
    // already be in raised.
    UIRainPanelTest() : FarmFixture(Town::Main) {
        token = UIRainPanel::OnActiveStateChanged.Subscribe([this](bool on) { raised.push_back(on); });
        Frames(2);
    }
    // The callback holds this while the event is static, so without this a later raise would call
    // into a destroyed fixture.
    ~UIRainPanelTest() override { UIRainPanel::OnActiveStateChanged.Unsubscribe(token); }

    // Looked up afresh at each call and also used while the panel is hidden, so the lookup has to
    // find inactive objects too.
    static UIRainPanel& Panel() {
        engine::Object* hud = GUIManager::Instance()->Owner().Find("HUD/Rain");
        return *hud->GetComponent<UIRainPanel>();
    }
    static bool Shown() { return Panel().Owner().ActiveSelf(); }
    static std::string Timer() { return Panel().TimerText->GetText(); }
    static std::string Time(int64_t seconds) { return Clocks::SecToTime(static_cast<float>(seconds)); }
    // Rain for `seconds` more from now, at multiplier 2.
    static void Raining(int64_t seconds) {
        // The end is an absolute moment counted from the present clock, so a second call replaces
        // the end with a new one instead of adding to what is left.
        EntityFarmSettings::BonusApply("bRain", 1.0f, 2.0f, 0.0f, Clocks::Time2QuickTime(Clocks::time + seconds));
    }
    // Advances one second at a time with a frame after each, so the panel meets every second
    // separately instead of one jump over several.
    void Seconds(int count) {
        for (int i = 0; i < count; ++i) {
            calendar.Advance(engine::ticks::kPerSecond);
            Frames(1);
        }
    }

    testsupport::DailyTakenOnOpen daily;
    std::vector<bool> raised;
    Callback<void(bool)>::Token token;
};

TEST_F(UIRainPanelTest, HiddenWithoutRainShownWithItsShareAndTimeAndHiddenOnTheFirstTickAfterTheEnd) {
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(raised.empty()) << "hidden at creation without a word";
    Raining(2);
    // No frame has passed since the bonus was applied: the panel has to show itself within the
    // BonusApply call.
    ASSERT_TRUE(Shown());
    EXPECT_EQ(raised, std::vector<bool>{true});
    EXPECT_EQ(Panel().MultiplierText->GetText(), "2x");
    EXPECT_EQ(Timer(), Time(2));
    // Rain for 2 seconds: after two steps 0 seconds are left and the panel is still up, and only
    // the third step, past the end, hides it.
    Seconds(2);
    EXPECT_TRUE(Shown()) << "at the end second itself";
    EXPECT_EQ(Timer(), Time(0));
    Seconds(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    const size_t ticking = Clocks::OnTick.Count();
    Seconds(1);
    EXPECT_EQ(Clocks::OnTick.Count(), ticking) << "hidden, it no longer ticks";
}

TEST_F(UIRainPanelTest, TheTimerCountsSecondsBelowFiveMinutesAndWholeMinutesRoundedUpAbove) {
    struct Case {
        int64_t left;
        int64_t shown;
    };
    // 3601 seconds are 60 minutes and 1 second and round up to 61 minutes, while 3600 stays at 60.
    // 300 is the lowest value shown in whole minutes, and 299 is already shown to the second. The
    // rain is not removed between rows, so each new apply has to rewrite the text by itself.
    for (const Case& c : {Case{3601, 61 * 60}, Case{3600, 60 * 60}, Case{300, 5 * 60}, Case{299, 299}, Case{42, 42}}) {
        SCOPED_TRACE(c.left);
        Raining(c.left);
        EXPECT_EQ(Timer(), Time(c.shown));
    }
    // Within a minute the text is not written again; a language change writes it at once.
    Raining(3659);
    // The planted text reveals whether the panel writes. 3659 seconds and, one step later, 3658
    // both round up to 61 minutes, so the tick must leave it alone.
    Panel().TimerText->SetText("stale");
    Seconds(1);
    EXPECT_EQ(Timer(), "stale") << "still the 61st minute";
    // The language passed is the current one, so nothing but the event itself can cause the
    // rewrite.
    Extensions::Execute(LanguageReciever::OnLanguageChanged, Language::CurrentLanguage());
    EXPECT_EQ(Timer(), Time(61 * 60));
}

TEST_F(UIRainPanelTest, EveryApplyRaisesTheEventAgainAndRestartsTheMinutes) {
    Raining(3601);
    Panel().TimerText->SetText("stale");
    // Both applies give 61 minutes. If the panel still compared with the minutes it had shown
    // before, it would see no change and leave the planted text standing.
    Raining(3601);
    EXPECT_EQ(raised, (std::vector<bool>{true, true}));
    EXPECT_EQ(Timer(), Time(61 * 60));
    EntityFarmSettings::BonusApply("town_income", 1.0f, 1.5f, 0.0f, -1);
    EXPECT_EQ(raised.size(), 2u) << "another bonus is not the rain";
    EntityFarmSettings::BonusRemove("bRain", false);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(raised, (std::vector<bool>{true, true, false}));
}

TEST_F(UIRainPanelTest, AProfileLoadHidesThePanelAndShowsItAgainWhenTheRainStillRuns) {
    Raining(600);
    // Forgets the true from the start of the rain, so that only the two changes caused by the load
    // events are compared below.
    raised.clear();
    // The load events are raised by hand and no profile is read, so the bonus is still running
    // when the second one asks the panel to look again.
    Extensions::Execute(Player::OnBeforeLoad, Player::Current(), false);
    EXPECT_FALSE(Shown());
    Extensions::Execute(Player::OnAfterLoaded, Player::Current(), false);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
}

// The share divides the rain's multiplier by the global ones; a global multiplier of nothing (or none to be told)
// shows the rain's own instead of a sum that cannot be written.
TEST_F(UIRainPanelTest, TheMultiplierShowsTheRainsShareAndTheBonusItselfWhenTheGlobalMultiplierIsUnusable) {
    Raining(600);
    Bonus& rain = *EntityFarmSettings::BonusGet("bRain");
    struct Case {
        const char* what;
        float globalDrop;
        double seeds;
        bool usable;
    };
    const double infinite = std::numeric_limits<double>::infinity();
    // The last row keeps a drop multiplier of 2, so it is the infinite seed count alone that makes
    // the global multiplier unusable there.
    for (const Case& c : {Case{"a usable global multiplier", 4.0f, 0.0, true}, Case{"nothing", 0.0f, 0.0, false},
                          Case{"none to be told", 2.0f, infinite, false}}) {
        SCOPED_TRACE(c.what);
        EntityFarmSettings::GlobalDropMultiplier = c.globalDrop;
        EntityFarmSettings::GlobalSeedBonus = 1.0f;
        EntityFarmSettings::CurrentSeedCount = c.seeds;
        // Called directly, so that the text is worked out from the values set just above without
        // applying the bonus anew.
        Panel().TryActivate("bRain", &rain);
        const std::string expected =
            c.usable ? "2x" : DoubleShortenedHelper::ToStringShortened(rain.FinalDropMultiplier()) + "x";
        EXPECT_EQ(Panel().MultiplierText->GetText(), expected);
    }
    // These values are static and would otherwise carry over into whatever runs next.
    EntityFarmSettings::GlobalSeedBonus = 0.0f;
    EntityFarmSettings::CurrentSeedCount = 0.0;
}

TEST_F(UIRainPanelTest, TheRainVisualAndTheMusicFollowThePanel) {
    auto* visual = GUIManager::Instance()->Owner().Find("Rain Visual");
    ASSERT_NE(visual, nullptr);
    RainEffect* rain = visual->GetComponent<RainEffect>();
    ASSERT_NE(rain, nullptr);
    engine::Animator& effect = *rain->Effect;
    engine::AudioSystem& audio = engine::AudioSystem::Main();
    Raining(600);
    // The effect is read from its animator's state, so frames have to pass first, unlike the
    // panel's own active state, which changes within the call.
    Frames(2);
    EXPECT_TRUE(effect.CurrentState(0).IsName("On"));
    EXPECT_EQ(audio.MusicItem(), "rain");
    EntityFarmSettings::BonusRemove("bRain", false);
    Frames(2);
    EXPECT_TRUE(effect.CurrentState(0).IsName("Off"));
    EXPECT_EQ(audio.MusicItem(), "theme");
}

TEST_F(UIRainPanelTest, TheSingerOfTheRainLookSingsWhileItRains) {
    UIBoiler& window = *GUIManager::GetWindow<UIBoiler>();
    Raining(600);
    // The rain began before the window opened, so the singer cannot rely on the event alone: it
    // has to pick up the running rain when it is enabled. The remove and apply further down then
    // check that it follows the event while open.
    window.OpenRainWindow();
    ASSERT_TRUE(window.IsOpened());
    auto* singer = window.Owner().GetComponentInChildren<UIBoilerCroonerAnimReseter>();
    ASSERT_NE(singer, nullptr);
    ASSERT_NE(singer->Crooner(), nullptr);
    EXPECT_TRUE(singer->Crooner()->GetBool(UIBoilerCroonerAnimReseter::kSinging)) << "enabled during the rain";
    EntityFarmSettings::BonusRemove("bRain", false);
    EXPECT_FALSE(singer->Crooner()->GetBool(UIBoilerCroonerAnimReseter::kSinging));
    Raining(600);
    EXPECT_TRUE(singer->Crooner()->GetBool(UIBoilerCroonerAnimReseter::kSinging));
    window.CloseNow();

    // Counted after the window has closed, and destruction still takes one off: the singer keeps
    // its subscription while the window is shut and gives it up only when destroyed.
    const size_t listening = UIRainPanel::OnActiveStateChanged.Count();
    engine::DestroyNow(&singer->Owner());
    EXPECT_EQ(UIRainPanel::OnActiveStateChanged.Count(), listening - 1);
}

TEST_F(UIRainPanelTest, ThePanelsTapOpensTheRainLook) {
    Raining(600);
    // The handler is called directly, so this covers what the tap does and not whether the pointer
    // reaches the panel.
    Panel().ShowRainWindow();
    UIBoiler& window = *GUIManager::GetWindow<UIBoiler>();
    EXPECT_TRUE(window.IsOpened());
    EXPECT_EQ(window.currentMode, UIBoiler::Mode::Rain);
}

TEST_F(UIRainPanelTest, ADestroyedPanelLeavesEveryEvent) {
    // Taken while the panel is still hidden. The load and bonus events already count it here,
    // since it needs them to learn when to appear, so each must lose one. Ticks and language
    // changes are followed only while it is shown, so those two must come back to exactly these
    // numbers.
    const size_t before = Player::OnBeforeLoad.Count(), after = Player::OnAfterLoaded.Count(),
                 applied = EntityFarmSettings::OnBonusApplied.Count(),
                 removed = EntityFarmSettings::OnBonusRemoved.Count(), ticks = Clocks::OnTick.Count(),
                 language = LanguageReciever::OnLanguageChanged.Count();
    // Shows the panel first, so that it is destroyed while it also holds its tick and language
    // subscriptions.
    Raining(600);
    engine::DestroyNow(&Panel().Owner());
    EXPECT_EQ(Player::OnBeforeLoad.Count(), before - 1);
    EXPECT_EQ(Player::OnAfterLoaded.Count(), after - 1);
    EXPECT_EQ(EntityFarmSettings::OnBonusApplied.Count(), applied - 1);
    EXPECT_EQ(EntityFarmSettings::OnBonusRemoved.Count(), removed - 1);
    EXPECT_EQ(Clocks::OnTick.Count(), ticks);
    EXPECT_EQ(LanguageReciever::OnLanguageChanged.Count(), language);
}

}  // namespace
