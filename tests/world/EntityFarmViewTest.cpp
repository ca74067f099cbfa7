/*
 * Exercises the farm view on real farms: its coin panel, upgrade table, market selection, progress
 * bar, empty look, sounds and seed decoration. The tests change the farm, the coins or the static
 * view mode and read the resulting panels, labels and tints, mostly without asking the view to
 * refresh, since it follows events. Decorations load in the background, so tests about them either
 * inspect the time before a load lands or call Settle first. The mode, the load queue and the
 * audio system are shared by all views, and the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../entities/FarmFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/DoubleShortenedHelper.h"
#include "gui/Language.h"
#include "gui/controls/HoldButton.h"
#include "gui/controls/Slider.h"
#include "gui/text/TextMeshWithDuplicate.h"
#include "world/EntityView.h"
#include "world/views/EntityFarmViewGardenbed.h"
#include "world/views/ModeSwitcher.h"

namespace {

using Mode = EntityFarmView::Mode;

// The shipped farm templates in the placements town: each farm's view carries the farm view with its nine looks,
// its upgrade table and the decorations of the apple (a garden bed) and the pear (a tree).
class EntityFarmViewTest : public FarmFixture {
protected:
    EntityFarmViewTest() {
        // Index 2 picks the last bonus level, 20, as the maximum level. The price formula is a
        // constant, so a level-up costs 100 coins at whatever level, and the sums in the tests
        // stay simple.
        rules->FarmBonusLevels = {5, 10, 20};
        rules->DefaultMaxFarmLevelIndex = 2;
        rules->FarmLevelUpPrice.Formula("100");
        // The sound names of the shipped farm views.
        engine::AudioSystem::Main().AddCategory("SFX");
        // The sounds are registered here so that plays of these names show up in the record that
        // Sounds reads.
        for (const char* sound : {"coin", "pop", "tap"})
            engine::AudioSystem::Main().AddItem("SFX", {sound, std::make_shared<engine::AudioClip>(sound, "", 0.1f)});
        engine::AudioSystem::Main().ClearRecord();
    }
    ~EntityFarmViewTest() override {
        engine::AudioSystem::Main().ClearCatalogue();
        engine::AudioSystem::Main().ClearRecord();
        // The mode and the queue are static. A queued request left behind would hold a view of
        // this test's town when the next test runs.
        EntityFarmView::CurrentMode(Mode::Normal);
        EntityFarmView::instantiateQueue.clear();
    }

    // Gives null for a null farm, for a farm without a view object and for a view without a farm
    // view. Inactive children are searched too, so a hidden farm view is still found.
    static EntityFarmView* View(EntityBase* farm) {
        EntityView* view = farm ? farm->ViewObject.Get() : nullptr;
        return view ? view->Owner().GetComponentInChildren<EntityFarmView>(true) : nullptr;
    }
    // Frames until every decoration load has landed or been dropped.
    void Settle() {
        // The short sleep gives the background load real time, while the frame lets its result be
        // handled. The loop ends after 500 turns, at least a second, so a stuck load fails the
        // check below instead of hanging the test.
        for (int i = 0; i < 500 && EntityFarmView::LoadsRunning() > 0; ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(EntityFarmView::LoadsRunning(), 0u);
        // One more frame lets work that follows the last load finish. It is skipped when the
        // ASSERT above fails, which also returns only from Settle, not from the test.
        Frames(1);
    }
    // Adds or removes just the difference, so views see an ordinary coin change. With the amount
    // already right neither branch runs.
    static void SetCoins(double coins) {
        const double have = Owned(kCoin);
        if (coins > have) OwnItems().AddItem(kCoin, coins - have, nullptr, PlayerItems::ProcessMethod::NoCheck);
        if (coins < have) OwnItems().RemoveItem(kCoin, have - coins);
    }
    // Reads the object's own flag and not its parents', so a panel counts as shown even inside a
    // hidden parent. A missing object counts as not shown.
    static bool Shown(const engine::Ref<engine::Object>& object) { return object.Get() && object->ActiveSelf(); }
    template <class T>
    static bool ShownOwner(const engine::Ref<T>& part) {
        return part.Get() && part->Owner().ActiveSelf();
    }
    // A missing label reads as "?", which keeps it apart from a label whose text is empty.
    static std::string TextOf(const engine::Ref<engine::Text>& label) { return label.Get() ? label->GetText() : "?"; }
    // Reads the first sprite as a sample for the tint: 1.0 is white and 0.5 is greyed out. The
    // list must not be empty.
    static float Red(const EntityFarmView& view) { return view.GrayedOutSprites.front()->GetColor().r; }
    static std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        for (const auto& record : engine::AudioSystem::Main().Played())
            names.push_back(record.item);
        return names;
    }
    static int Subscribers(const Callback<void(double)>& event) {
        // An event may have no list at all, which counts as no subscribers.
        auto list = event.Snapshot();
        return list ? static_cast<int>(list->size()) : 0;
    }
    // Every decoration of the town's views.
    static int Decorations() {
        // Counts inactive decorations as well, so an instance that was hidden but not destroyed
        // would still show up.
        return static_cast<int>(Own().Owner().GetComponentsInChildren<EntityFarmViewGardenbed>(true).size());
    }
};

TEST_F(EntityFarmViewTest, AViewOnAnotherKindOfEntityStaysBlankAndSubscribesNothing) {
    EntityMarket* market = NewMarket("C");
    auto* object = engine::Object::Create("stray view");
    auto* view = object->AddComponent<EntityFarmView>();
    const auto before = EntityFarmView::OnModeChanged.Snapshot()->size();
    // A market is not a farm, so Init has to leave Owner empty and must not listen for mode
    // changes.
    view->Init(market, market->GetEntityData());
    EXPECT_EQ(view->Owner.Get(), nullptr);
    EXPECT_EQ(EntityFarmView::OnModeChanged.Snapshot()->size(), before);
}

TEST_F(EntityFarmViewTest, TheCoinPanelShowsExactlyWhileCoinsWaitAndTwentyModeChangesLeaveOneSubscription) {
    EntityFarm* farm = SeededFarm();
    EntityFarmView* view = View(farm);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Owner.Get(), farm);
    engine::AudioSystem::Main().ClearRecord();  // the sowing's
    EXPECT_FALSE(Shown(view->CoinPanel)) << "nothing stored";
    // Even turns set Upgrade and odd ones Normal, so the twentieth change ends in Normal, the mode
    // in which the coin panel can show. A view that subscribed again on a change without letting
    // go first would pile up handlers here.
    for (int i = 0; i < 20; ++i)
        EntityFarmView::CurrentMode(i % 2 == 0 ? Mode::Upgrade : Mode::Normal);
    EXPECT_EQ(Subscribers(farm->OnCoinsAdded), 1) << "one view, one handler";
    farm->AddIncome(1234);
    EXPECT_TRUE(Shown(view->CoinPanel));
    EXPECT_EQ(view->CoinCount->text(), DoubleShortenedHelper::ToStringShortened(1234.0));
    farm->Tap();
    EXPECT_FALSE(Shown(view->CoinPanel)) << "collected";
    EXPECT_EQ(Sounds(), std::vector<std::string>{"coin"});
}

TEST_F(EntityFarmViewTest, InAnUpgradeModeTheMapTapDoesNothingWhileTheButtonLevelsUpAndNormalCollectsAgain) {
    EntityFarm* farm = SeededFarm();
    farm->AddIncome(50);
    EntityFarmView* view = View(farm);
    EntityFarmView::CurrentMode(Mode::Upgrade);
    engine::AudioSystem::Main().ClearRecord();
    const double coins = Owned(kCoin);
    // TapOn goes through the map, where the upgrade mode blocks it. The button below is a separate
    // path to the farm, which is why the 50 stored coins stay while the level rises from 1 to 2
    // for 100 coins.
    TapOn(farm);
    EXPECT_EQ(farm->CoinsStored, 50) << "untappable on the map";
    view->UpgradeButton->onClick.Invoke();
    EXPECT_EQ(farm->Level(), 2);
    EXPECT_EQ(Owned(kCoin), coins - 100);
    EXPECT_EQ(TextOf(view->LevelNumber), "2") << "the level-up refreshes the table";
    EXPECT_EQ(Sounds(), std::vector<std::string>{"tap"});
    EntityFarmView::CurrentMode(Mode::Normal);
    TapOn(farm);
    EXPECT_EQ(farm->CoinsStored, 0);
    EXPECT_EQ(farm->Level(), 2);
}

TEST_F(EntityFarmViewTest, TheUpgradeTableOffersTheLevelsOfEachModeInsideTheBonusBracket) {
    EntityFarm* farm = SeededFarm();
    EntityFarmView* view = View(farm);
    ASSERT_EQ(farm->MaxLevel(), 20);
    // One row gives the mode, level and coins, then what the table must show for them. At level 6
    // with 250 coins UpgradeMax offers 2 levels, as a third would need 300. With no coins it still
    // offers 1 but greys it out. At level 8 with 1000 coins it stops at the bracket's end, 10 - 8
    // = 2, and the cap indicator shows.
    struct Case {
        Mode mode;
        int32_t level;
        double coins;
        int32_t levels;
        bool panel, button, cap, white;
        std::string levelText, addText;
        float bar;
    };
    // Brackets [0, 5), [5, 10), [10, 20]; a level costs 100.
    const Case cases[] = {
        {Mode::Upgrade, 1, 1000, 1, false, true, false, true, "1", "", 0.2f},
        {Mode::Upgrade, 1, 50, 1, false, true, false, false, "1", "", 0.2f},
        {Mode::Upgrade10, 15, 5000, 5, false, true, true, true, "15", "", 0.5f},
        {Mode::Upgrade10, 20, 5000, 0, false, false, false, true, "max", "", 1.0f},
        {Mode::UpgradeMax, 6, 250, 2, true, true, false, true, "6", "+2", 0.2f},
        {Mode::UpgradeMax, 6, 0, 1, true, true, false, false, "6", "+1", 0.2f},
        {Mode::UpgradeMax, 8, 1000, 2, true, true, true, true, "8", "+2", 0.6f},
        {Mode::UpgradeMax, 20, 1000, 0, false, false, false, true, "max", "", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " level " + std::to_string(c.level));
        // Each row passes through Normal first. Setting the same mode twice raises nothing, so two
        // rows with the same mode in succession would otherwise not rebuild the table after the
        // level and coins changed.
        EntityFarmView::CurrentMode(Mode::Normal);
        farm->Level(c.level);
        SetCoins(c.coins);
        EntityFarmView::CurrentMode(c.mode);
        const auto [lower, upper] = EntityFarmSettings::GetFarmBonusBounds(c.level, farm->MaxLevel());
        // The offer ends at the upper bound. Upgrade10 at level 15 would reach 25, but the bracket
        // ends at 20, so 5 levels remain; at level 20 there are none.
        EXPECT_EQ(view->GetUpgradeInfo(lower, upper), c.levels);
        EXPECT_EQ(Shown(view->AddLevelPanel), c.panel);
        EXPECT_EQ(TextOf(view->AddLevelNumber), c.addText);
        EXPECT_EQ(Shown(view->ButtonPanel), c.button);
        EXPECT_EQ(ShownOwner(view->LevelProgressbar), c.button);
        EXPECT_EQ(Shown(view->CapIndicator), c.cap);
        EXPECT_EQ(TextOf(view->LevelNumber), c.levelText == "max" ? Language::Get("max") : c.levelText);
        // The bar is the place inside the bracket, (level - lower) / (upper - lower). Level 8 in
        // [5, 10) gives 3 / 5 = 0.6 and level 15 in [10, 20] gives 5 / 10 = 0.5, while the maximum
        // fills it.
        EXPECT_FLOAT_EQ(view->LevelProgressbar->Value(), c.bar);
        EXPECT_EQ(Red(*view), c.white ? 1.0f : 0.5f);
    }
    // At the maximum a press does nothing.
    engine::AudioSystem::Main().ClearRecord();
    const double coins = Owned(kCoin);
    // The loop ends at level 20 with 1000 coins, so it is the level limit that stops this press,
    // not a lack of money.
    view->UpgradeButton->onClick.Invoke();
    EXPECT_EQ(farm->Level(), 20);
    EXPECT_EQ(Owned(kCoin), coins);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(EntityFarmViewTest, TheTableOfATierFiveFarmIsLetGoAfterNinetyMillisecondsOnlyWhenComingFromNormal) {
    EntityFarm* farm = SeededFarm();
    // The tier is set before the mode changes, because the delay of the table is decided on
    // entering the upgrade mode.
    farm->tier = 5;
    EntityFarmView* view = View(farm);
    engine::Animator* table = view->UpgradeTableAnimator.Get();
    ASSERT_NE(table, nullptr);
    EntityFarmView::CurrentMode(Mode::Upgrade);
    EXPECT_EQ(table->Speed(), 0.0f);
    Frames(4);  // 0.08 s
    EXPECT_EQ(table->Speed(), 0.0f);
    // Six frames in all make 0.12 s, past the 90 milliseconds.
    Frames(2);
    EXPECT_EQ(table->Speed(), 1.0f);
    // Half speed is neither the held value 0 nor the released value 1, so reading 1 after the next
    // switch shows that the switch itself set it, at once and without a pause.
    table->SetSpeed(0.5f);
    EntityFarmView::CurrentMode(Mode::Upgrade10);
    EXPECT_EQ(table->Speed(), 1.0f) << "not replayed between upgrade modes";
    // Leaving for the market before the table was let go still lets it go: the market shows the same table.
    EntityFarmView::CurrentMode(Mode::Normal);
    EntityFarmView::CurrentMode(Mode::Upgrade);
    EntityFarmView::CurrentMode(Mode::Market);
    // The change to Market neither releases the table early nor cancels the release that is
    // pending, which arrives within the next six frames.
    EXPECT_EQ(table->Speed(), 0.0f);
    Frames(6);
    EXPECT_EQ(table->Speed(), 1.0f);
}

TEST_F(EntityFarmViewTest, TheMarketModeSelectsAndDeselectsFarmsWithCandiesAndIgnoresTheOthers) {
    // The formula gives one candy for ten stored coins. The rich farm's 50 coins are worth 5
    // candies and the poor one's 5 coins half a candy, below the one candy that selling needs.
    EntityMarket* market = NewMarket("C / 10");
    ASSERT_EQ(EntityMarket::Instance(), market);
    EntityFarm* rich = SeededFarm();
    EntityFarm* poor = SeededFarm("farm_orchard");
    rich->AddIncome(50);
    poor->AddIncome(5);
    EntityFarmView::CurrentMode(Mode::Market);
    EntityFarmView* richView = View(rich);
    EntityFarmView* poorView = View(poor);
    EXPECT_TRUE(richView->AvaliableForMarket);
    EXPECT_EQ(Red(*richView), 1.0f);
    EXPECT_FALSE(poorView->AvaliableForMarket);
    EXPECT_EQ(Red(*poorView), 0.5f);
    EXPECT_FALSE(Shown(richView->ButtonPanel));
    EXPECT_FALSE(Shown(richView->CoinPanel));
    poorView->UpgradeButton->onClick.Invoke();
    EXPECT_FALSE(market->InFarmsList(poor)) << "fewer than one candy";
    richView->UpgradeButton->onClick.Invoke();
    EXPECT_TRUE(market->InFarmsList(rich));
    EXPECT_TRUE(Shown(richView->TickIndicator));
    richView->UpgradeButton->onClick.Invoke();
    EXPECT_FALSE(market->InFarmsList(rich));
    EXPECT_FALSE(Shown(richView->TickIndicator));
    // The tint only turns white while the mode lasts; a forced mode reads the candies again.
    poor->AddIncome(10);
    // The poor farm now holds 15 coins, worth 1.5 candies, so it passes the limit and turns white
    // without a mode change.
    EXPECT_EQ(Red(*poorView), 1.0f);
    EXPECT_EQ(TextOf(poorView->LevelNumber), DoubleShortenedHelper::ToStringShortened(1.5));
    // Writing the field directly raises no event, so the view learns of it only through the forced
    // mode below. That call passes Normal, yet the view goes on showing the market's candies: it
    // refreshes by the stored mode and not by the one raised.
    poor->CoinsStored = 0;
    EntityFarmView::ForceMode(Mode::Normal);
    EXPECT_EQ(EntityFarmView::CurrentMode(), Mode::Market);
    EXPECT_EQ(TextOf(poorView->LevelNumber), DoubleShortenedHelper::ToStringShortened(0.0));
    EXPECT_EQ(Red(*poorView), 0.5f);
}

TEST_F(EntityFarmViewTest, TheProgressBarMovesWithTheCycleAndACycleUnderASecondGetsTheFastLook) {
    EntityFarm* farm = SeededFarm();
    EntityFarmView* view = View(farm);
    EXPECT_TRUE(ShownOwner(view->Progressbar));
    EXPECT_TRUE(view->progressbarActive);
    EXPECT_EQ(view->ProgressbarMode->Mode(), 0);
    // The cycle lasts 10 ticks here, so 5 ticks bring the farm to its middle. The tolerance allows
    // for where the tick falls within the frames.
    Ticks(5);
    EXPECT_NEAR(view->ProgressPrecise(), 0.5f, 0.05f) << "half of 10 quick ticks";
    EXPECT_NEAR(view->Progressbar->Value(), view->ProgressPrecise(), 0.05f);
    farm->OnTimeMultiplierChanged(1.0f, 0.25f);
    // Guards the premise of the checks below: the shorter cycle has to be in effect before the
    // fast look can be expected.
    ASSERT_LT(farm->Duration(), 5.0f);
    EXPECT_EQ(view->ProgressbarMode->Mode(), 1);
    EXPECT_FALSE(view->progressbarActive);
    // Ten ticks are more than the shortened cycle needs, so it has surely ended.
    Ticks(10);
    EXPECT_FALSE(ShownOwner(view->Progressbar)) << "a manual farm stops after its cycle";
}

TEST_F(EntityFarmViewTest, AFarmWithoutASeedLightsItsPriceWhenAffordableAndABoughtOneShowsTheEmptyLook) {
    SetCoins(50);
    EntityFarm* farm = NewFarm();
    EntityFarmView* view = View(farm);
    EXPECT_TRUE(Shown(view->BuyPricePanel));
    EXPECT_TRUE(Shown(view->EmptyObject));
    EXPECT_FALSE(Shown(view->BuyLightupPanel));
    EXPECT_EQ(view->BuyPrice->text(), DoubleShortenedHelper::ToStringShortened(100.0));
    // The price is 100 and this makes the coins exactly that, so the limit includes the price
    // itself. The panel lights up from the coin change alone.
    SetCoins(100);
    EXPECT_TRUE(Shown(view->BuyLightupPanel)) << "at the price";
    ASSERT_TRUE(farm->Buy());
    SetCoins(20);  // the farm counts as bought only once it has paid
    // The looks of the switcher are numbered like the Mode values, so the enum value is also the
    // index of the look.
    EXPECT_EQ(view->Modes->Mode(), static_cast<int32_t>(Mode::Empty));
    EXPECT_FALSE(ShownOwner(view->Progressbar));
    EXPECT_EQ(TextOf(view->LevelNumber), "");
}

TEST_F(EntityFarmViewTest, SowingPlaysTheSoundAndTheEffectsAndReturnsToTheNormalLook) {
    EntityFarm* farm = NewFarm();
    ASSERT_TRUE(farm->Buy());
    EntityFarmView* view = View(farm);
    // The mode is Normal already, and setting it again would raise nothing. Forcing it makes the
    // view refresh and show the bought farm as empty.
    EntityFarmView::ForceMode(Mode::Normal);
    ASSERT_EQ(view->Modes->Mode(), static_cast<int32_t>(Mode::Empty));
    farm->SetRecipe(kApple);
    EXPECT_EQ(view->Modes->Mode(), static_cast<int32_t>(Mode::Normal));
    EXPECT_EQ(Sounds(), std::vector<std::string>{"pop"});
    ASSERT_EQ(effects.played.size(), 3u);
    // The puff is placed relative to the view, half a unit above its position.
    const engine::Vector3 at = view->GetTransform().Position();
    EXPECT_EQ(effects.played[0].name, "castSuccess");
    EXPECT_EQ(effects.played[1].name, "Confetti");
    EXPECT_EQ(effects.played[2].name, "Puff");
    EXPECT_FLOAT_EQ(effects.played[2].position.y, at.y + 0.5f);
    EXPECT_FALSE(Shown(view->EmptyObject));
}

TEST_F(EntityFarmViewTest, EachSeedGetsItsDecorationWhichSurvivesReinitialisation) {
    EntityFarm* apple = SeededFarm();
    EntityFarm* pear = NewFarm("farm_orchard");
    // The farm is bought before it is sown, and the seed then decides which decoration is loaded.
    ASSERT_TRUE(pear->Buy());
    pear->SetRecipe(kPear);
    Settle();
    EntityFarmView* appleView = View(apple);
    EntityFarmView* pearView = View(pear);
    ASSERT_NE(appleView->PrefabObject(), nullptr);
    ASSERT_NE(pearView->PrefabObject(), nullptr);
    // rfind with position 0 is a test for the beginning of the name, so whatever follows the
    // prefix in an instance's name does not matter.
    EXPECT_EQ(appleView->PrefabObject()->Name().rfind("gardenbed", 0), 0u) << appleView->PrefabObject()->Name();
    EXPECT_EQ(pearView->PrefabObject()->Name().rfind("pear_tree", 0), 0u) << "the last matching link wins";
    EXPECT_TRUE(appleView->PrefabObject()->IsChildOf(*appleView->PrefabParent.Get()));
    EXPECT_EQ(appleView->PrefabObject()->GetTransform().LocalPosition(), engine::Vector3());
    // The pointer is kept to show that the mode changes leave the very same decoration in place
    // instead of loading an equal one.
    engine::Object* bed = appleView->PrefabObject();
    EntityFarmView::CurrentMode(Mode::Upgrade);
    EntityFarmView::CurrentMode(Mode::Normal);
    Settle();
    EXPECT_EQ(appleView->PrefabObject(), bed);
    EXPECT_EQ(Decorations(), 2);
}

TEST_F(EntityFarmViewTest, ALoadLandingAfterItsViewWasRemovedLeavesNoInstanceAndTheQueuedLoadStarts) {
    EntityFarm* waiting = NewFarm("farm_orchard");
    ASSERT_TRUE(waiting->Buy());
    EntityFarmView* waitingView = View(waiting);
    EntityFarm* gone = SeededFarm();  // its load starts at once
    // The waiting farm has no seed and asks for nothing, so the one load under way belongs to the
    // farm that is about to lose its view.
    ASSERT_EQ(EntityFarmView::LoadsRunning(), 1u);
    ASSERT_EQ(Decorations(), 0);
    EntityFarm::Config pear;
    pear.Production = kPear;
    // The request goes straight into the queue, past the farm itself. It can start only when the
    // running load is done with, even though that one's result is thrown away.
    EntityFarmView::instantiateQueue.push_back({waitingView, pear});
    gone->ViewObjectDestroy();
    Settle();
    EXPECT_TRUE(EntityFarmView::instantiateQueue.empty());
    ASSERT_NE(waitingView->PrefabObject(), nullptr) << "the queued request ran after the dropped one";
    EXPECT_EQ(Decorations(), 1);
}

TEST_F(EntityFarmViewTest, ALoadLandingAfterTheFarmSwitchedToAnotherDecorationIsDropped) {
    EntityFarm* farm = SeededFarm("farm_orchard");  // the garden bed of its apples is on its way
    EntityFarmView* view = View(farm);
    farm->SetRecipe(kPear);  // no decoration shown yet, so the tree is asked for at once
    // The second load does not wait for the first or cancel it. Both run, and the result for the
    // apples has to be recognised as out of date whichever of them lands first.
    EXPECT_EQ(EntityFarmView::LoadsRunning(), 2u);
    EXPECT_EQ(Decorations(), 0);
    Settle();
    ASSERT_NE(view->PrefabObject(), nullptr);
    EXPECT_EQ(view->PrefabObject()->Name().rfind("pear_tree", 0), 0u);
    EXPECT_EQ(Decorations(), 1);
}

TEST_F(EntityFarmViewTest, AViewHandedOnToAnotherFarmDropsTheLoadAskedForTheFarmBefore) {
    EntityFarm* first = SeededFarm();  // the garden bed is on its way for the first farm
    EntityFarm* second = SeededFarm();
    EntityFarmView* view = View(first);
    // The second farm has a view and a load of its own, so the count is compared with its value
    // before the handover, not with a fixed number.
    const size_t running = EntityFarmView::LoadsRunning();
    // The view object stays alive throughout, so being alive is not enough for a landing load to
    // be accepted; it must also belong to the farm the view shows now.
    view->Deinit();
    view->Init(second, second->GetEntityData());
    EXPECT_EQ(EntityFarmView::LoadsRunning(), running + 1) << "asked again, for the farm it shows now";
    Settle();
    ASSERT_NE(view->PrefabObject(), nullptr);
    EXPECT_EQ(view->PrefabObject()->Parent(), view->PrefabParent.Get());
    EXPECT_EQ(view->PrefabParent->ChildCount(), 1u) << "the load for the first farm was dropped";
}

TEST_F(EntityFarmViewTest, AFailingPathLogsItsLineAndTheQueueGoesOn) {
    EntityFarm* broken = NewFarm();
    ASSERT_TRUE(broken->Buy());
    EntityFarmView* brokenView = View(broken);
    // The links are replaced before sowing, because SetRecipe is what looks them up and starts the
    // load.
    brokenView->PrefabLinks = {{"templates/farm_view/missing", {kApple}}};
    EntityFarm* waiting = NewFarm("farm_orchard");
    ASSERT_TRUE(waiting->Buy());
    EntityFarmView* waitingView = View(waiting);
    engine::LogCapture log;
    broken->SetRecipe(kApple);
    EntityFarm::Config pear;
    pear.Production = kPear;
    EntityFarmView::instantiateQueue.push_back({waitingView, pear});
    Settle();
    EXPECT_TRUE(log.Contains("Faield to load prefab at path: templates/farm_view/missing"));
    EXPECT_EQ(brokenView->PrefabObject(), nullptr);
    // The failed load must give up its turn like a successful one, or the queued request would
    // never start.
    EXPECT_NE(waitingView->PrefabObject(), nullptr);
}

}  // namespace
