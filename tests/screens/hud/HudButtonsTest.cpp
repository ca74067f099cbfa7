/*
 * Presses the HUD buttons of the main town through simulated pointer input and reads back modes,
 * texts, sounds, windows and items. A press travels from a screen point through two frames to the
 * button, which then changes static state such as the farm view's mode, the video requests or the
 * running offer. Because that state outlives a test, the fixture resets it on both sides. Many
 * texts follow events or timers, so the tests put a dash in a label and watch whether and when it
 * is overwritten. A second fixture builds a roulette button by hand and follows it through a
 * profile reload and a visit to a friend.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameStages.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "entities/buildings/EntityMarket.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/ExtensionsCallbacks.h"
#include "foundation/ExtensionsText.h"
#include "gui/GUIManager.h"
#include "gui/Language.h"
#include "gui/controls/SpriteToggle.h"
#include "player/Players.h"
#include "player/SpecialOffers.h"
#include "screens/hud/SoaringText.h"
#include "screens/hud/UIFarmModeButton.h"
#include "screens/hud/UIIncomeIndicator.h"
#include "screens/hud/UIReturnButton.h"
#include "screens/hud/UIRouletteButton.h"
#include "screens/hud/UISpecialOfferButton.h"
#include "screens/return/UIReturnInterface.h"
#include "screens/roulette/UIRoulette.h"
#include "screens/shop/UIBoosterShop.h"
#include "screens/shop/UISuperOfferInterface.h"
#include "services/AdsVelmora.h"
#include "services/UIWatchAdStarsButton.h"
#include "tests/entities/FarmFixture.h"
#include "tests/player/ItemsFixture.h"
#include "tests/support/DailyReward.h"
#include "tests/support/VideoAds.h"
#include "tests/support/Windows.h"
#include "world/views/FarmsConditionVisible.h"
#include "world/views/ModeSwitcher.h"

namespace {

using Mode = EntityFarmView::Mode;

// The HUD buttons as the main scene carries them, over its starting town, pressed through the pointer.
class HudButtonsTest : public FarmFixture {
protected:
    // The base constructor has already loaded the town when this body runs, so clearing the sound
    // record here also drops whatever was recorded during loading.
    HudButtonsTest() : FarmFixture(Town::Main) {
        engine::FrameStages::Install(*runtime);
        engine::Input::Reset();
        testsupport::ResetVideoAds();
        engine::AudioSystem::Main().ClearRecord();
    }
    // The mode goes back to Normal while the town still exists, since the base destructor runs
    // after this body. An offer or a mode left set would be found by the next test.
    ~HudButtonsTest() override {
        engine::Input::Reset();
        EntityFarmView::CurrentMode(Mode::Normal);
        testsupport::ResetVideoAds();
        SpecialOffers::Offer.reset();
        SpecialOffers::Timeout = -1;
    }

    // Gives null both for a path that finds no object and for an object without the component.
    // Callers that dereference the result at once rely on the scene having both.
    template <class T>
    static T* Part(const char* path) {
        engine::Object* object = engine::Runtime::Current().Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // Looks at the whole chain of parents, so an active part below a hidden parent counts as not
    // shown. A wrong path also gives false, which is why the hidden checks are paired with shown
    // checks of the same path.
    static bool Shown(const char* path) {
        engine::Object* object = engine::Runtime::Current().Find(path);
        return object && object->ActiveInHierarchy();
    }
    // The placeholder for a lost text makes a comparison fail with a readable message in place of
    // a crash.
    static std::string TextAt(const char* path) {
        auto* text = Part<engine::Text>(path);
        return text ? text->GetText() : "(none)";
    }
    // A click as a finger gives it: down in one frame, up in the next.
    void Click(const char* path) {
        auto* rect = Part<engine::RectTransform>(path);
        // A fatal assertion leaves this helper but not the test that called it, so the test goes
        // on without the click.
        ASSERT_NE(rect, nullptr) << path;
        // The pointer is aimed at the centre of the rectangle on the screen. The button isn't
        // called directly, so it has to be visible, and something lying over it could take the
        // press.
        const engine::Vector2 at = engine::RectTransformUtility::ScreenRect(*rect, GUIManager::Camera()).Center();
        engine::Input::PressAt(at);
        // The press needs a frame of its own; with the release set in the same frame the button
        // wouldn't see the pointer go down and then up.
        Frames(1);
        engine::Input::ReleaseAt(at);
        Frames(1);
    }
    // The switch's own sounds, beside the press sound every button plays.
    static std::vector<std::string> Sounds() {
        // Reports what was played since the last call and empties the record. A call whose result
        // is ignored therefore discards the sounds of the setup.
        std::vector<std::string> names;
        for (const auto& record : engine::AudioSystem::Main().Played())
            if (record.item.rfind("switch_", 0) == 0) names.push_back(record.item);
        engine::AudioSystem::Main().ClearRecord();
        return names;
    }
    // Seconds of the game clock, one frame after the jump.
    void Seconds(int64_t seconds) {
        // Moves the calendar by whole seconds in one jump, so a countdown sees a single large
        // change and not the seconds between.
        calendar.Advance(seconds * engine::ticks::kPerSecond);
        Frames(1);
    }
    // The market mode with a farm picked for its candies.
    EntityMarket* MarketWithAFarm() {
        EntityMarket* market = EntityMarket::Instance();
        EntityFarm* farm = SeededFarm();
        // The income comes before the pick, since a farm with nothing to give would leave the
        // market's stored gain at zero. The mode is set before the pick as well, because the
        // normal view drops picked farms.
        farm->AddIncome(500);
        EntityFarmView::CurrentMode(Mode::Market);
        market->AddFarmsToList(farm);
        // The check is non-fatal because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_GT(market->currencyGainedStored, 0.0);
        return market;
    }

    // The town's daily window would open two seconds in, over the buttons.
    testsupport::DailyTakenOnOpen dailyTaken;

    static constexpr const char* kFarmMode = "GUI/HUD/Farm Mode";
    static constexpr const char* kSwitch = "GUI/HUD/Farm Mode/Switch";
};

TEST_F(HudButtonsTest, TheSwitchEntersTheLastUpgradeModeWithItsSoundAndLeavesItWithTheOther) {
    // Passing through Upgrade10 makes it the last upgrade mode, which the switch has to return to
    // from Normal.
    EntityFarmView::CurrentMode(Mode::Upgrade10);
    EntityFarmView::CurrentMode(Mode::Normal);
    Sounds();
    ASSERT_TRUE(Shown(kSwitch));
    EXPECT_FALSE(Part<SpriteToggle>("GUI/HUD/Farm Mode/Switch/Toggle")->Active());

    Click(kSwitch);
    EXPECT_EQ(EntityFarmView::CurrentMode(), Mode::Upgrade10);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"switch_on"});
    EXPECT_TRUE(Part<SpriteToggle>("GUI/HUD/Farm Mode/Switch/Toggle")->Active());
    EXPECT_FALSE(Shown("GUI/HUD/Farm Mode/Submode")) << "the sample player is below the chooser's level";

    Click(kSwitch);
    EXPECT_EQ(EntityFarmView::CurrentMode(), Mode::Normal);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"switch_off"});
    EXPECT_FALSE(Part<SpriteToggle>("GUI/HUD/Farm Mode/Switch/Toggle")->Active());
}

// Calls the button's methods directly, because the switch and the chooser aren't both on screen in
// each of these modes.
TEST_F(HudButtonsTest, TheSwitchAndTheChooserMoveBetweenTheModes) {
    auto* button = Part<UIFarmModeButton>(kFarmMode);
    ASSERT_NE(button, nullptr);
    // Makes UpgradeMax the remembered mode, which is what the first case expects the switch to
    // enter from Normal.
    EntityFarmView::CurrentMode(Mode::UpgradeMax);
    EntityFarmView::CurrentMode(Mode::Normal);
    struct Case {
        Mode from, switched, next;
    };
    // Switching goes from Normal to the remembered mode, and from the upgrade and market modes
    // back to Normal; Friends, Empty and Boiler stay put. The chooser cycles Upgrade, Upgrade10,
    // UpgradeMax and back to Upgrade, and leaves other modes alone.
    const Case cases[] = {
        {Mode::Normal, Mode::UpgradeMax, Mode::Normal},    {Mode::Upgrade, Mode::Normal, Mode::Upgrade10},
        {Mode::Upgrade10, Mode::Normal, Mode::UpgradeMax}, {Mode::UpgradeMax, Mode::Normal, Mode::Upgrade},
        {Mode::Friends, Mode::Friends, Mode::Friends},     {Mode::Market, Mode::Normal, Mode::Market},
        {Mode::Empty, Mode::Empty, Mode::Empty},           {Mode::MarketNormal, Mode::Normal, Mode::MarketNormal},
        {Mode::Boiler, Mode::Boiler, Mode::Boiler},
    };
    for (const Case& c : cases) {
        const int from = static_cast<int>(c.from);
        EntityFarmView::CurrentMode(c.from);
        button->SwitchMode();
        EXPECT_EQ(EntityFarmView::CurrentMode(), c.switched) << "switch from " << from;
        // The switch has just moved the mode, so the starting mode is set again before the chooser
        // is tried.
        EntityFarmView::CurrentMode(c.from);
        button->NextUpgradeMode();
        EXPECT_EQ(EntityFarmView::CurrentMode(), c.next) << "next from " << from;
        // The upgrade modes just set made themselves the last one.
        EntityFarmView::CurrentMode(Mode::UpgradeMax);
    }
}

TEST_F(HudButtonsTest, EachModeShowsItsPartsAndTheChooserItsLookOnceUnlocked) {
    // Level 2 is enough to unlock the chooser, which stays hidden for the sample player in the
    // switch test.
    Player::Current()->level(2);
    EntityFarmView::CurrentMode(Mode::Upgrade10);
    auto* chooser = Part<ModeSwitcher>("GUI/HUD/Farm Mode/Submode");
    ASSERT_TRUE(Shown("GUI/HUD/Farm Mode/Submode"));
    // The chooser counts its looks from zero in the cycle's order, so Upgrade10 is 1 and
    // UpgradeMax is 2.
    EXPECT_EQ(chooser->Mode(), 1);
    EXPECT_TRUE(Shown("GUI/HUD/Farm Mode/Submode/x10"));
    Click("GUI/HUD/Farm Mode/Submode");
    EXPECT_EQ(EntityFarmView::CurrentMode(), Mode::UpgradeMax);
    EXPECT_EQ(chooser->Mode(), 2);
    EXPECT_TRUE(Shown(kSwitch));
    EXPECT_FALSE(Shown("GUI/HUD/Farm Mode/Market"));
    EXPECT_FALSE(Shown("GUI/HUD/Farm Mode/Cancel"));

    EntityMarket* market = MarketWithAFarm();
    EXPECT_FALSE(Shown(kSwitch));
    EXPECT_FALSE(Shown("GUI/HUD/Farm Mode/Submode"));
    EXPECT_TRUE(Shown("GUI/HUD/Farm Mode/Market"));
    EXPECT_TRUE(Shown("GUI/HUD/Farm Mode/Cancel"));
    // The candies of a pick reach the text at the next refresh: the interface's visibility changing is one.
    Extensions::Execute(GUIManager::OnUIVisibilityChanged, true);
    EXPECT_EQ(TextAt("GUI/HUD/Farm Mode/Market/Stars"),
              DoubleShortenedHelper::ToStringShortened(market->currencyGainedStored));
    // The switch is hidden in the market, yet its icon is changed all the same and can still be
    // found by its path.
    EXPECT_EQ(Part<engine::UIImage>("GUI/HUD/Farm Mode/Switch/Icon")->GetSprite(),
              Part<UIFarmModeButton>(kFarmMode)->Market);

    EntityFarmView::CurrentMode(Mode::Friends);
    EXPECT_TRUE(Shown(kSwitch));
    EXPECT_FALSE(Shown("GUI/HUD/Farm Mode/Market"));
    EXPECT_FALSE(Shown("GUI/HUD/Farm Mode/Submode"));
    EXPECT_EQ(Part<engine::UIImage>("GUI/HUD/Farm Mode/Switch/Icon")->GetSprite(),
              Part<UIFarmModeButton>(kFarmMode)->Normal);
}

TEST_F(HudButtonsTest, AWatchedMarketVideoHarvestsAndASkippedOneOnlyReturnsToNormal) {
    EntityMarket* market = MarketWithAFarm();
    // A ready video sends the market button down the video path. The gem test leaves this false,
    // and the same press then tries to charge gems.
    AdsVelmora::videoReady = true;
    const double candies = Owned(kCandy);
    Click("GUI/HUD/Farm Mode/Market");
    ASSERT_EQ(AdsVelmora::Requests().size(), 1u);
    EXPECT_EQ(AdsVelmora::Requests().front().tag, "stars");
    EXPECT_TRUE(UIWatchAdStarsButton::VideoStarted);
    AdsVelmora::FinishVideo(false);
    EXPECT_EQ(EntityFarmView::CurrentMode(), Mode::Normal);
    // Compared exactly, because a skipped video must leave the candy count untouched.
    EXPECT_EQ(Owned(kCandy), candies) << "no harvest";
    EXPECT_TRUE(market->Farms().empty()) << "the normal view drops the picks";
    EXPECT_EQ(SoaringText::instance()->CurrentText(), ExtensionsText::Localize("ads_skipped"));

    // The skipped video ended in the normal view, which dropped the picks, so a farm has to be
    // picked again. The market itself is the same object.
    ASSERT_EQ(MarketWithAFarm(), market);
    Click("GUI/HUD/Farm Mode/Market");
    AdsVelmora::FinishVideo(true);
    EXPECT_EQ(EntityFarmView::CurrentMode(), Mode::Normal);
    // The flag raised when the video started has to come down at its end, or a video would still
    // seem to be running.
    EXPECT_FALSE(UIWatchAdStarsButton::VideoStarted);
    EXPECT_TRUE(market->Farms().empty());
    EXPECT_GT(Owned(kCandy), candies) << "harvested";
}

TEST_F(HudButtonsTest, TooFewGemsForTheMarketSkipOpenTheBankAndReturnToNormal) {
    MarketWithAFarm();
    // Takes out the whole stock of gems, so any price above zero is out of reach and the bank
    // opens.
    OwnItems().RemoveItem(kGem, Owned(kGem), nullptr, DisplayType::Hidden);
    const double candies = Owned(kCandy);
    Click("GUI/HUD/Farm Mode/Market");
    EXPECT_EQ(EntityFarmView::CurrentMode(), Mode::Normal);
    EXPECT_EQ(Owned(kCandy), candies) << "no harvest";
    EXPECT_TRUE(GUIManager::IsWindowOpened<UIBoosterShop>()) << "the bank";
}

TEST_F(HudButtonsTest, CancelLeavesTheMarketWithTheOffSoundAndTellsTheMarket) {
    MarketWithAFarm();
    const double candies = Owned(kCandy);
    int cancels = 0;
    // The handler refers to a local counter, so it is unsubscribed straight after the click and
    // can't be called once the test has ended.
    const auto token = EntityMarket::OnCancel.Subscribe([&cancels] { ++cancels; });
    Sounds();
    Click("GUI/HUD/Farm Mode/Cancel");
    EntityMarket::OnCancel.Unsubscribe(token);
    // The click spans two frames and the mode changes within it. If the release also reached the
    // switch that reappears in Normal, the mode would move on to an upgrade mode.
    EXPECT_EQ(EntityFarmView::CurrentMode(), Mode::Normal) << "not on to an upgrade mode at the release";
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(Owned(kCandy), candies);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"switch_off"});
}

TEST_F(HudButtonsTest, TenFarmEventsInOneFrameWriteTheIncomeOnceAMomentLater) {
    auto* label = Part<engine::Text>("GUI/HUD/Income/Label");
    ASSERT_NE(label, nullptr);
    EntityFarm* farm = SeededFarm();
    label->SetText("-");
    // Ten events ask for one write between them. The label is untouched after two frames of 0.02 s
    // and written after four, so the delay lies between 0.04 s and 0.08 s.
    for (int i = 0; i < 10; ++i)
        Extensions::Execute(EntityFarm::OnTotalIncomeChangedGlobal, farm);
    EXPECT_EQ(label->GetText(), "-");
    Frames(2);
    EXPECT_EQ(label->GetText(), "-") << "0.04 s";
    Frames(2);
    EXPECT_EQ(label->GetText(), DoubleShortenedHelper::ToStringShortened(EntityFarmSettings::TotalIncome()));
    label->SetText("-");
    // Ten more frames are 0.2 s, long enough for a second queued update to show itself by
    // replacing the dash.
    Frames(10);
    EXPECT_EQ(label->GetText(), "-") << "one update only";

    // Hidden, the income forgets a pending update; shown again it writes at once.
    Extensions::Execute(EntityFarm::OnGlobalProduceFinish, farm);
    engine::Object* income = engine::Runtime::Current().Find("GUI/HUD/Income");
    // Hidden before a frame has passed, so the update asked for just above is still pending and
    // has to be dropped.
    income->SetActive(false);
    // An event that arrives while the income is hidden mustn't start a new update either; five
    // frames would be enough for it to write.
    Extensions::Execute(EntityFarm::OnGlobalProduceBegin, farm);
    Frames(5);
    EXPECT_EQ(label->GetText(), "-");
    EXPECT_FALSE(Part<UIIncomeIndicator>("GUI/HUD/Income")->updateRoutine);
    income->SetActive(true);
    EXPECT_NE(label->GetText(), "-");
}

TEST_F(HudButtonsTest, TheReturnButtonSaysTheVideoIsLoadingAndOpensTheWindowOnceOneIsReady) {
    UIReturnButton* button = UIReturnButton::Instance();
    ASSERT_NE(button, nullptr);
    const char* kButton = "GUI/HUD/Return/Button";
    EXPECT_FALSE(Shown(kButton)) << "hidden at start";
    // Activated twice on purpose: a second activation mustn't add a second click listener, or one
    // press would open the window twice.
    button->Activate();
    button->Activate();
    ASSERT_TRUE(Shown(kButton));
    EXPECT_FALSE(Shown("GUI/HUD/Return/Button/Shine"));

    // The opening count is compared with its value at this point, so earlier openings don't
    // matter.
    const int opened = UIReturnInterface::OpenCount();
    Click(kButton);
    EXPECT_EQ(SoaringText::instance()->CurrentText(), ExtensionsText::Localize("loading"));
    EXPECT_TRUE(Shown(kButton)) << "kept after a press without a video";
    EXPECT_EQ(UIReturnInterface::OpenCount(), opened);

    AdsVelmora::videoReady = true;
    // Setting the flag alone tells the button nothing; the event is what lights the shine.
    Extensions::Execute(AdsVelmora::OnVideoReady);
    EXPECT_TRUE(Shown("GUI/HUD/Return/Button/Shine"));
    Click(kButton);
    EXPECT_EQ(UIReturnInterface::OpenCount(), opened + 1) << "once, though shown twice";
    EXPECT_FALSE(Shown(kButton));
    // The listener goes when the button hides, so a later activation starts again with a single
    // one.
    EXPECT_EQ(Part<engine::Button>(kButton)->OnClick().ListenerCount(), 0u);
}

TEST_F(HudButtonsTest, TheRouletteShineFollowsTheChipsOnlyOnceTheFarmConditionIsMet) {
    auto* condition = Part<FarmsConditionVisible>("Progress Signs/FarmsGate");
    ASSERT_NE(condition, nullptr);
    const char* kShine = "GUI/HUD/Roulette/Shine";
    ASSERT_FALSE(condition->Enable) << "the starting town has too few farms";
    // The chips are enough for a shine, but with the condition unmet the button doesn't touch it.
    OwnItems().AddItem(kChip, 2, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    EXPECT_FALSE(Shown(kShine)) << "left as it is";

    // Set by hand so that no farms are needed. The chip added next gives the button a reason to
    // look at its condition and its chips again.
    condition->Enable = true;
    OwnItems().AddItem(kChip, 1, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    EXPECT_TRUE(Shown(kShine));
    OwnItems().AddItem(kCoin, 1, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    // Removes the whole stock, because a single chip left over would keep the shine on.
    OwnItems().RemoveItem(kChip, Owned(kChip), nullptr, DisplayType::Hidden);
    EXPECT_FALSE(Shown(kShine));

    condition->Enable = false;
    OwnItems().AddItem(kChip, 1, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    EXPECT_FALSE(Shown(kShine)) << "the condition unmet again leaves it";

    Click("GUI/HUD/Roulette");
    EXPECT_TRUE(GUIManager::IsWindowOpened<UIRoulette>());
}

// The countdown at a few distances from the offer's end: minutes rounded up far from it, seconds in the last
// ten minutes, in their colour, with particles every second.
TEST_F(HudButtonsTest, TheOfferCountdownShowsMinutesRoundedUpThenEverySecond) {
    auto* button = Part<UISpecialOfferButton>("GUI/HUD/Offer");
    ASSERT_NE(button, nullptr);
    auto* sparks = Part<engine::ParticleSystem>("GUI/HUD/Offer/Sparks");
    EXPECT_FALSE(Shown("GUI/HUD/Offer")) << "no offer runs";
    struct Case {
        int32_t left;
        float shown;
        bool lastSeconds;
    };
    // Above the last ten minutes the time is rounded up to a full minute: 3601 s is 61 minutes,
    // shown as 3660, and 3599 s is shown as 3600. At exactly 600 s it still counts minutes, and
    // from 599 s it shows the seconds themselves.
    const Case cases[] = {{3601, 3660, false}, {3600, 3600, false}, {3599, 3600, false},
                          {600, 600, false},   {599, 599, true},    {1, 1, true}};
    for (const Case& c : cases) {
        SpecialOffers::Offer = OfferType{"gems_small"};
        // The timeout is a moment on the game clock and not a duration, so the distance is added
        // to the present time.
        SpecialOffers::Timeout = Clocks::time + c.left;
        Extensions::Execute(SpecialOffers::OnOfferRefresh, *SpecialOffers::Offer, SpecialOffers::Timeout);
        ASSERT_TRUE(Shown("GUI/HUD/Offer")) << c.left;
        EXPECT_EQ(TextAt("GUI/HUD/Offer/Timer"), Clocks::SecToTime(c.shown)) << c.left;
        EXPECT_EQ(Part<engine::Text>("GUI/HUD/Offer/Timer")->GetColor(),
                  c.lastSeconds ? button->ColorLastSeconds : button->ColorNormal)
            << c.left;
        // A refresh in the last seconds emits three particles at once. The clearing below keeps
        // them out of the next case's count.
        EXPECT_EQ(sparks->ParticleCount(), c.lastSeconds ? 3 : 0) << c.left;
        sparks->Clear();
    }

    // Far from the end the text is written only when the minute changes; a new language writes it again.
    SpecialOffers::Timeout = Clocks::time + 3600;
    Extensions::Execute(SpecialOffers::OnOfferRefresh, *SpecialOffers::Offer, SpecialOffers::Timeout);
    Part<engine::Text>("GUI/HUD/Offer/Timer")->SetText("-");
    // After 30 s there are 3570 s left, which still rounds up to 60 minutes, so the dash stays.
    Seconds(30);
    EXPECT_EQ(TextAt("GUI/HUD/Offer/Timer"), "-") << "still 60 minutes";
    // After 61 s in all, 3539 s are left. These round up to 59 minutes, which is 3540 s.
    Seconds(31);
    EXPECT_EQ(TextAt("GUI/HUD/Offer/Timer"), Clocks::SecToTime(3540));
    Part<engine::Text>("GUI/HUD/Offer/Timer")->SetText("-");
    // The minute hasn't changed, so without a forced write the text would stay in the old language
    // until the next minute.
    button->ChangedLanguage(Language::CurrentLanguage());
    EXPECT_EQ(TextAt("GUI/HUD/Offer/Timer"), Clocks::SecToTime(3540));

    // In the last seconds every tick writes and emits.
    SpecialOffers::Timeout = Clocks::time + 10;
    Seconds(1);
    // Drops the particles of the first tick, so the three counted below belong to the second one,
    // at 8 s left.
    sparks->Clear();
    Seconds(1);
    EXPECT_EQ(TextAt("GUI/HUD/Offer/Timer"), Clocks::SecToTime(8));
    EXPECT_EQ(sparks->ParticleCount(), 3);

    Extensions::Execute(SpecialOffers::OnOfferEnd, SpecialOffers::Timeout);
    EXPECT_FALSE(Shown("GUI/HUD/Offer"));
}

TEST_F(HudButtonsTest, TheOfferWindowOpensAtEveryBeginAndFromTheButton) {
    Frames(2);
    // Counts the openings from here on, so the totals below are 1 for the offer's begin, 2 after
    // the press and 3 after the copy wakes.
    const testsupport::OpenCounter<UISuperOfferInterface> opened;
    auto* offers = SpecialOffers::instance();
    ASSERT_NE(offers, nullptr);
    offers->TakeOffer();
    ASSERT_TRUE(SpecialOffers::IsActive());
    EXPECT_EQ(opened.Count(), 1);
    EXPECT_TRUE(Shown("GUI/HUD/Offer"));
    GUIManager::CloseAllWindows(true);
    // Thirty frames are 0.6 s, time for the closed windows to get out of the way of the pointer.
    Frames(30);
    Click("GUI/HUD/Offer");
    EXPECT_EQ(opened.Count(), 2);

    // A button made while an offer runs opens the window at once.
    GUIManager::CloseAllWindows(true);
    Frames(30);
    engine::Object* copy = engine::Object::Create("Offer copy");
    // Kept inactive until its button reference is set, because waking with an offer running makes
    // the component act at once.
    copy->SetActive(false);
    auto* own = copy->AddComponent<engine::Button>();
    auto* second = copy->AddComponent<UISpecialOfferButton>();
    second->btn = own;
    copy->SetActive(true);
    EXPECT_EQ(opened.Count(), 3);
    EXPECT_TRUE(copy->ActiveSelf());
    // Both offer buttons have to hide, the scene's and the copy, so the end reaches each of them
    // and not just the first one made.
    offers->StopOffer();
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_FALSE(Shown("GUI/HUD/Offer"));
    // The copy is no part of the loaded scene, so the test removes it itself.
    engine::DestroyNow(copy);
}

// The roulette button of a town whose own profile reloads and whose player visits a friend: the own player's items
// stay one object throughout, so the button made once keeps following the chips.
class RouletteButtonVisitTest : public ItemsFixture {
protected:
    // Prepares the server, the player, the gate, the button and the player list, in that order.
    // The button wakes with the own player already loaded, so it can attach to items that exist.
    // It runs in the test body and not in a constructor because its fatal assertion needs a void
    // function.
    void Begin() {
        StartGameServer();
        own = MakeItemsPlayer(GoodsAndMain(100));
        ASSERT_TRUE(own->Loaded());
        engine::Object* gate = engine::Object::Create("RouletteGate");
        gate->SetActive(false);
        // No farms needed: the condition holds through every load.
        gate->AddComponent<FarmsConditionVisible>()->Count = 0;
        gate->SetActive(true);
        gate->GetComponent<FarmsConditionVisible>()->Enable = true;
        engine::Object* object = engine::Object::Create("Roulette");
        // The button stays asleep until its condition, chip id and shine are assigned.
        object->SetActive(false);
        shine = engine::Object::Create("Shine", object);
        shine->SetActive(false);
        auto* button = object->AddComponent<UIRouletteButton>();
        button->farmsConditionVisible = gate->GetComponent<FarmsConditionVisible>();
        button->chipsId = kChip;
        button->shine = shine;
        object->SetActive(true);
        Frames(1);
        // The player list comes after the button, so the visit happens around a button that is
        // already attached.
        players = engine::Object::Create("Players")->AddComponent<Players>();
        PutOnServer("anna", Profile("12", "anna"));
    }
    bool Settle() {
        // Waits for the loading flag to fall, then gives two more frames for what follows a load.
        // The comma makes the right side true; if the wait runs out, the result is false and the
        // extra frames are skipped.
        return FramesUntil([&] { return !players->isLoading; }) && (Frames(2), true);
    }
    // A positive count is added to the stock and doesn't replace it. Zero or less empties the
    // stock, whatever it holds.
    void Chips(double count) {
        PlayerItems& items = *own->Items;
        if (count > 0)
            items.AddItem(kChip, count, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
        else
            items.RemoveItem(kChip, items.ItemCount(kChip), nullptr, DisplayType::Hidden);
    }

    Player* own = nullptr;
    Players* players = nullptr;
    engine::Object* shine = nullptr;
};

TEST_F(RouletteButtonVisitTest, TheShineFollowsTheChipsAfterAReloadAndAfterComingHome) {
    Begin();
    Chips(2);
    ASSERT_TRUE(shine->ActiveSelf());
    // The chips have to be in the stored profile, or the reload would bring back a stock without
    // them.
    ASSERT_TRUE(own->Save(true));
    // Switched off by hand, so the shine can come back only if the button reacts to the reloaded
    // profile.
    shine->SetActive(false);
    own->Load(std::nullopt, true);
    ASSERT_TRUE(FramesUntil([&] { return own->Loaded(); }));
    Frames(2);
    EXPECT_TRUE(shine->ActiveSelf()) << "the chips of the reloaded profile";
    // Emptying the stock after the reload shows that the button still hears changes, and not just
    // the load itself.
    Chips(0);
    EXPECT_FALSE(shine->ActiveSelf()) << "after the reload";

    Chips(1);
    ASSERT_TRUE(own->Save(true));
    shine->SetActive(false);
    players->LoadFriend("anna", "Anna");
    ASSERT_TRUE(Settle());
    // Proves that the visit took place: during it the active player is the friend and not the own
    // one.
    ASSERT_NE(Player::Active(), own);
    players->ReturnHome(true);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Player::Active(), own);
    EXPECT_TRUE(shine->ActiveSelf()) << "the chips of the profile read at home";
    Chips(0);
    EXPECT_FALSE(shine->ActiveSelf()) << "after the visit";
    // Goes from none to three, so the shine is also seen turning on by a plain chip change after
    // the visit.
    Chips(3);
    EXPECT_TRUE(shine->ActiveSelf());
}

}  // namespace
