/*
 * Drives the market window inside the real main scene and reads back its texts, its mode and
 * whether it is open. The tests prepare a farm's income, a waiting reward or the seed settings,
 * then open the window through the market's own selection handler or through the window's open
 * methods. What the window shows is compared with the market's current numbers or with fixed
 * percentages. The view mode and the seed settings are static and shared between tests, so the
 * fixture puts them back at the end. Closing takes frames, because the window's object stays
 * active until its hide clip has run out.
 */
#include "screens/shop/UIMarket.h"

#include <gtest/gtest.h>

#include <string>

#include "../../entities/FarmFixture.h"
#include "foundation/DoubleShortenedHelper.h"
#include "gui/GUIManager.h"
#include "gui/Language.h"
#include "screens/hud/SoaringText.h"
#include "services/UIWatchAdButton.h"
#include "world/views/ModeSwitcher.h"

namespace {

using Mode = EntityFarmView::Mode;

// The market window of the main scene over its starting town, whose market stands from the start.
class UIMarketTest : public FarmFixture {
protected:
    UIMarketTest() : FarmFixture(Town::Main) { window = GUIManager::GetWindow<UIMarket>(); }
    // These three values are static and outlive the scene. Without the reset, a test that ends in
    // Market mode or with a seed bonus would change the starting point of the next one.
    ~UIMarketTest() override {
        EntityFarmView::CurrentMode(Mode::Normal);
        EntityFarmSettings::GlobalSeedBonus = 0.0f;
        EntityFarmSettings::CurrentSeedCount = 0.0;
    }

    // An unbound text reads as "(none)" and not as an empty string, so an expectation of "" still
    // fails when the reference is missing.
    static std::string TextOf(const engine::Ref<engine::Text>& text) {
        return text ? text->GetText() : std::string("(none)");
    }
    // A part counts as shown only when its parents are active too, so a button under a
    // switched-off look reads as hidden whatever its own flag says.
    template <class T>
    static bool Shown(const engine::Ref<T>& part) {
        return part && part->Owner().ActiveInHierarchy();
    }
    // A path that finds nothing reads as hidden, just like an inactive object. Both look paths are
    // therefore also expected to be shown somewhere in these tests, which would expose a wrong
    // path.
    static bool Shown(const char* path) {
        engine::Object* object = engine::Runtime::Current().Find(path);
        return object && object->ActiveInHierarchy();
    }
    // A bought farm of the town, seeded, with `coins` waiting in its store.
    EntityFarm* Stored(double coins) {
        for (const auto& entity : Own().GetEntities(Named("farm_apple"))) {
            auto* farm = dynamic_cast<EntityFarm*>(entity.Get());
            if (!farm) continue;
            EXPECT_TRUE(farm->Buy());
            // The farm is given the recipe of its first product before the income is added, so it
            // stands as a working farm with coins in store.
            farm->SetRecipe(farm->ItemsProduced.front().Production);
            farm->AddIncome(coins);
            return farm;
        }
        return nullptr;
    }
    // A failed ASSERT leaves only this helper and not the test that called it, so callers check
    // the window's state themselves after the tap.
    static void TapOnMarket() {
        EntityMarket* market = EntityMarket::Instance();
        ComponentMapObjectData* data = market ? market->GetData<ComponentMapObjectData>() : nullptr;
        ASSERT_NE(data, nullptr);
        data->OnObjectSelect();
    }
    void CloseWindow() {
        window->Close();
        // Thirty frames let the hide clip finish, so the next opening starts from a window that is
        // fully gone.
        Frames(30);
    }

    UIMarket* window = nullptr;
};

TEST_F(UIMarketTest, ItsUnlockConditionsAreBoundToThePlayer) {
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->marketUnlockConditions.Owner.Get(), Player::Current());
}

TEST_F(UIMarketTest, ATapOnTheMarketOpensTheReadyLookWithWhatAHarvestWouldBringNow) {
    ASSERT_NE(window, nullptr);
    EntityMarket* market = EntityMarket::Instance();
    ASSERT_NE(market, nullptr);
    EntityFarm* apple = Stored(1250);
    ASSERT_NE(apple, nullptr);
    // The old text makes the later check for "" meaningful: it passes only if the opening itself
    // clears the time.
    window->timeText->SetText("left over");

    TapOnMarket();
    ASSERT_TRUE(window->IsOpened());
    EXPECT_EQ(window->modeSwitcher->Mode(), UIMarket::Ready);
    EXPECT_TRUE(Shown("GUI/Market/Ready"));
    EXPECT_FALSE(Shown("GUI/Market/Description"));
    EXPECT_TRUE(Shown(window->sendButton));
    EXPECT_FALSE(Shown(window->watchButton));
    // The expected reward is read from the market and not written as a number, so the test checks
    // that the window agrees with the market, whatever the formula yields.
    const double gained = market->GetCurrencyGained();
    EXPECT_GT(gained, 0.0);
    EXPECT_EQ(TextOf(window->rewardText), "+" + DoubleShortenedHelper::ToStringShortened(gained));
    EXPECT_EQ(TextOf(window->timeText), "");
    EXPECT_EQ(EntityFarmView::CurrentMode(), Mode::Normal) << "the tap alone picks nothing";

    // Every opening computes the estimate anew.
    CloseWindow();
    apple->AddIncome(90000);
    TapOnMarket();
    ASSERT_TRUE(window->IsOpened());
    // The estimate must really have grown; otherwise the text check after it would also pass with
    // the text of the first opening.
    EXPECT_GT(market->GetCurrencyGained(), gained);
    EXPECT_EQ(TextOf(window->rewardText), "+" + DoubleShortenedHelper::ToStringShortened(market->GetCurrencyGained()));
}

TEST_F(UIMarketTest, ATapWhileAHarvestRewardWaitsHandsItOverAndLeavesTheWindowClosed) {
    ASSERT_NE(window, nullptr);
    EntityMarket* market = EntityMarket::Instance();
    ASSERT_NE(market, nullptr);
    // Setting the stored gain directly puts the market in the state of a finished harvest without
    // playing one. The same tap then hands over the 40 candies and does not open the window.
    market->success_currencyGainedStored = 40;
    const double candies = Owned(kCandy);
    TapOnMarket();
    EXPECT_FALSE(window->IsOpened());
    EXPECT_FALSE(market->HaveReward());
    EXPECT_EQ(Owned(kCandy), candies + 40);
}

TEST_F(UIMarketTest, TheInterfaceOpenShowsTheSeedBonusPerSeedHalvesToEvenAndInTotal) {
    ASSERT_NE(window, nullptr);
    struct Case {
        float perSeed;
        double seeds;
        const char* single;
        const char* total;
    };
    // The single bonus is rounded with halves going to the even number: 2.5% becomes 2% and 3.5%
    // becomes 4%. The total is taken from the unrounded bonus, so 4 seeds at 2.5% give +10% and
    // not the +8% that four times the shown 2% would make.
    for (const Case& c : {Case{0.05f, 7, "5%", "+35%"}, Case{0.025f, 4, "2%", "+10%"}, Case{0.035f, 2, "4%", "+7%"},
                          Case{0.0f, 3, "0%", "+0%"}}) {
        EntityFarmSettings::GlobalSeedBonus = c.perSeed;
        EntityFarmSettings::CurrentSeedCount = c.seeds;
        // From the ready look, so that the switch to the description is seen.
        TapOnMarket();
        ASSERT_TRUE(window->IsOpened());
        window->_OpenEngineGUI();
        EXPECT_EQ(window->modeSwitcher->Mode(), UIMarket::Description);
        EXPECT_TRUE(Shown("GUI/Market/Description"));
        EXPECT_FALSE(Shown("GUI/Market/Ready"));
        EXPECT_EQ(TextOf(window->singleBonus), c.single) << c.perSeed;
        EXPECT_EQ(TextOf(window->totalBonus), c.total) << c.perSeed << " x " << c.seeds;
        CloseWindow();
    }
    // The loop ended with a closed window, so this call has to open it by itself and not just
    // switch its look.
    window->_OpenEngineGUI();
    EXPECT_TRUE(window->IsOpened()) << "the interface open needs no market tap";
}

TEST_F(UIMarketTest, SendingClosesTheWindowAndLetsThePlayerPickTheFarmsUnlessTheWatchWentWrong) {
    ASSERT_NE(window, nullptr);
    struct Case {
        const char* what;
        void (*act)(UIMarket&);
        Mode mode;
    };
    // The lambdas capture nothing and so convert to the plain function pointers of the table.
    // Activate(false) is the one case that must leave the player in Normal mode.
    for (const Case& c : {Case{"TrySend", [](UIMarket& w) { w.TrySend(); }, Mode::Market},
                          Case{"Send", [](UIMarket& w) { w.Send(); }, Mode::Market},
                          Case{"Activate(true)", [](UIMarket& w) { w.Activate(true); }, Mode::Market},
                          Case{"Activate(false)", [](UIMarket& w) { w.Activate(false); }, Mode::Normal}}) {
        // The case before leaves the view in Market mode, which would blur the result of
        // Activate(false) if it were carried over.
        EntityFarmView::CurrentMode(Mode::Normal);
        TapOnMarket();
        ASSERT_TRUE(window->IsOpened()) << c.what;
        c.act(*window);
        EXPECT_FALSE(window->IsOpened()) << c.what;
        EXPECT_EQ(EntityFarmView::CurrentMode(), c.mode) << c.what;
        // IsOpened turns false at once, while the object stays active until the hide clip ends, so
        // the two are checked at different times.
        Frames(30);
        EXPECT_FALSE(window->Owner().ActiveSelf()) << c.what << ": the hide clip ran to its end";
    }
}

// The starting town with its market gone: the window tells what the market waits for and stays closed.
TEST_F(UIMarketTest, WithoutAMarketTheOpenShowsTheLockMessageAndOpensNothing) {
    ASSERT_NE(window, nullptr);
    EntityMarket* market = EntityMarket::Instance();
    ASSERT_NE(market, nullptr);
    market->Destroy(false, true);
    Frames(2);
    ASSERT_EQ(EntityMarket::Instance(), nullptr);
    // Init is called again after each change of the level, so that the conditions are judged with
    // the new requirement and the current player.
    window->marketUnlockConditions.RequiredLevel = 2;
    window->marketUnlockConditions.Init(Player::Current());

    EXPECT_FALSE(window->Open(nullptr));
    EXPECT_FALSE(window->IsOpened());
    SoaringText* soaring = SoaringText::instance();
    ASSERT_NE(soaring, nullptr);
    EXPECT_TRUE(soaring->IsActive());
    EXPECT_EQ(soaring->CurrentText(), Language::Get(SoaringText::needLevelKey, {"2"}));

    // With the gate open and still no market there is nothing to tell and nothing to open.
    soaring->Hide();
    // The first message was hidden beforehand, so an active one at the end could only come from
    // the second Open.
    window->marketUnlockConditions.RequiredLevel = 1;
    window->marketUnlockConditions.Init(Player::Current());
    EXPECT_FALSE(window->Open(nullptr));
    EXPECT_FALSE(window->IsOpened());
    EXPECT_FALSE(soaring->IsActive());
}

}  // namespace
