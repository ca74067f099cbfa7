/*
 * Drives the daily window through its public calls over a real town building, and checks what the
 * cells, the take button and the shine show and when the reward is paid. The fixture first lets
 * the building's own opening pass, so a test starts with a closed window and a reward waiting. A
 * typical test picks today with Week, opens the window, runs Revealed, then closes it and compares
 * coins. Closing collects and marks the day as taken, so a test that opens the window again with a
 * reward waiting must first reset the collected flag. Window, building and player are reached
 * through static accessors that look them up on each call.
 */
#include "screens/daily/UIDailyBonus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../entities/TownFixture.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/FrameStages.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "entities/buildings/EntityDaily.h"
#include "foundation/InvariantNumber.h"
#include "gui/GUIManager.h"
#include "gui/controls/SpriteToggle.h"
#include "screens/hud/SoaringText.h"

namespace {

// The main scene's daily window over the starting town's daily building (placement 35), on its default list of
// seven days: 100 * L coins, 150 * L coins, 1 gem, 2 + F planks, 200 * L + 20 * F coins, 2 gems, 3 + F gems. The
// window's ordinary cells are 130 × 130, its final-day cell 260 × 130.
class UIDailyBonusTest : public TownFixture {
protected:
    // kFarm stands in for a building of another kind, which the window must refuse.
    static constexpr uint16_t kDaily = 35, kFarm = 21;

    UIDailyBonusTest() {
        engine::FrameStages::Install(*runtime);
        engine::Input::Reset();
        LoadMainScene();
        // The building opens its window by itself 2 s after the town shows; that opening is let pass, and the
        // reward it collected waits again.
        for (int frame = 0; frame < 200 && !Window().IsOpened(); ++frame)
            Frames(1);
        // ASSERT returns from its function and so cannot stand in a constructor; a missed opening
        // is recorded here and the test body still runs. The cap of 200 frames keeps such a
        // failure from looping forever.
        EXPECT_TRUE(Window().IsOpened());
        Window().CloseNow();
        // Only the flag goes back. The coins already paid stay with the player, so tests compare
        // against a count they read themselves.
        Daily().IsCollected(false);
    }
    // The input state is static and outlives the fixture, so a key left down by one test would
    // reach the next.
    ~UIDailyBonusTest() override { engine::Input::Reset(); }

    static UIDailyBonus& Window() { return *GUIManager::GetWindow<UIDailyBonus>(); }
    // The cast is dereferenced unchecked: placement 35 must still stand, so tests that destroy the
    // building do not call this afterwards.
    static EntityDaily& Daily() { return *dynamic_cast<EntityDaily*>(Own().GetEntityByID(kDaily)); }
    static double Coins() { return Player::Current()->Items->ItemCount(kCoin); }
    // Day `today` (0-based) of the default list, its reward still waiting.
    static void Week(int32_t today) {
        // The intro list is switched off so that the position counts within the seven-day default
        // list.
        Daily().useIntroList = false;
        Daily().BonusPosition(today);
    }
    static GUIList& DaysList() { return *Window().daysList; }
    // Cells stand in day order and the final-day cell comes last. The window must have been opened
    // before, as at() throws for a day without a cell.
    static DayItemPrefab& Cell(int32_t day) { return *Window().allDays.at(static_cast<size_t>(day)); }
    static engine::ParticleSystem& Shine() { return *Window().shineEffect; }
    static bool TakeShown() { return Window().takeButton->Owner().ActiveSelf(); }
    // Runs the reveal to its end.
    void Revealed() { Frames(30, 0.02f); }
};

// Today is index 2, the third day: 0 and 1 are ticked, 2 shines with its toggle off, and 3 to 6
// shine with the toggle on.
TEST_F(UIDailyBonusTest, TheCellsShowTheWeekUpToTodayAndAppearOneEvery50Milliseconds) {
    Week(2);
    ASSERT_TRUE(Window().Open(&Daily()));
    const std::vector<Item> rewards = Daily().BonusList();
    ASSERT_EQ(Window().allDays.size(), 7u);
    // The last day has a cell of its own outside the list, so seven days take 7 - 1 = 6 list
    // cells.
    EXPECT_EQ(DaysList().CountActive(), 6u);
    EXPECT_EQ(&Cell(6), Window().finalDay.Get());
    EXPECT_TRUE(TakeShown());
    for (int32_t day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        DayItemPrefab& cell = Cell(day);
        EXPECT_EQ(cell.myDay, day);
        EXPECT_EQ(cell.myReward.id(), rewards[static_cast<size_t>(day)].id());
        EXPECT_EQ(cell.countText->GetText(), InvariantNumber::Format(rewards[static_cast<size_t>(day)].Count()));
        EXPECT_EQ(cell.dayText->GetText(), "Day " + std::to_string(day + 1));
        EXPECT_EQ(cell.rewardImage->GetSprite(),
                  engine::RenderAssets::SpriteAt(rewards[static_cast<size_t>(day)].Icon()));
        EXPECT_EQ(cell.tick->Enabled(), day < 2) << "the days before today are collected";
        EXPECT_EQ(cell.shine->Enabled(), day >= 2) << "today and the days to come shine";
        EXPECT_EQ(cell.bg->Owner().GetComponent<SpriteToggle>()->Active(), day > 2) << "the days to come";
    }

    // Each cell appears 0.05 s after the one before, the first at once.
    std::vector<float> shownAt(7, -1.0f);
    // Time is summed by the test in steps of 0.01 s, so a cell can be seen up to one step late;
    // the tolerance of 0.011 covers that step and rounding.
    float elapsed = 0.0f;
    const auto look = [&] {
        for (int32_t day = 0; day < 7; ++day)
            if (shownAt[static_cast<size_t>(day)] < 0.0f && Cell(day).Active())
                shownAt[static_cast<size_t>(day)] = elapsed;
    };
    // Looks once before any frame runs, or the first cell could not be recorded at 0 s.
    look();
    while (elapsed < 0.5f) {
        Frames(1, 0.01f);
        elapsed += 0.01f;
        look();
    }
    // The last cell is due at 6 * 0.05 = 0.30 s, inside the 0.5 s watched. A cell that did not
    // appear keeps -1 and fails here.
    for (int32_t day = 0; day < 7; ++day)
        EXPECT_NEAR(shownAt[static_cast<size_t>(day)], 0.05f * static_cast<float>(day), 0.011f) << "day " << day;
    EXPECT_TRUE(Shine().IsPlaying());
    const engine::Vector3 shine = Shine().GetTransform().Position(), today = Cell(2).GetTransform().Position();
    EXPECT_NEAR(shine.x, today.x, 1e-3f);
    EXPECT_NEAR(shine.y, today.y, 1e-3f);
}

// The shine is made for a 130 × 130 cell and grows with today's cell.
TEST_F(UIDailyBonusTest, TheShineScalesWithTodaysCell) {
    struct Case {
        int32_t today;
        engine::Vector2 size;
        engine::Vector3 scale;
    };
    // A side of 130 gives a scale of 2 and one of 260 gives 4, so the final-day cell stretches the
    // shine in x only. Day 6 is the one index that reaches that cell.
    for (const Case& c : {Case{2, {130, 130}, {2, 2, 0}}, Case{6, {260, 130}, {4, 2, 0}}}) {
        SCOPED_TRACE(c.today);
        Week(c.today);
        ASSERT_TRUE(Window().Open(&Daily()));
        // Revealed runs 30 * 0.02 = 0.6 s, twice the 0.30 s after which the seventh cell appears,
        // so the shine has had time to start.
        Revealed();
        EXPECT_EQ(Cell(c.today).GetComponent<engine::RectTransform>()->Size(), c.size);
        EXPECT_TRUE(Shine().IsPlaying());
        EXPECT_EQ(Shine().ShapeScale(), c.scale);
        Window().CloseNow();
        // Closing has just collected, and without this reset the next case would open on a taken
        // day, which has no shine.
        Daily().IsCollected(false);
    }
}

TEST_F(UIDailyBonusTest, ADayAlreadyCollectedShowsNoTakeButtonNoShineAndClosingGivesNothing) {
    Week(1);
    Daily().DoCollect();
    // Read after DoCollect, so the reward it paid is already in the count and any further gain
    // must come from the window.
    const double coins = Coins();
    ASSERT_TRUE(Window().Open(&Daily()));
    Revealed();
    EXPECT_FALSE(TakeShown());
    EXPECT_FALSE(Shine().IsPlaying());
    EXPECT_TRUE(Cell(1).tick->Enabled());
    Window().CloseNow();
    EXPECT_EQ(Coins(), coins);
}

// The refusal comes from the building's level requirement. It must leave the window unbound and
// put a message in the soaring text.
TEST_F(UIDailyBonusTest, ALockedBuildingTellsWhyAndTheWindowStaysClosed) {
    // The requirement is detached, changed and then initialised again with the player, so the new
    // level is in force before the window asks.
    Daily().Requirements.Unsubscribe();
    Daily().Requirements.RequiredLevel = 5;
    Daily().Requirements.Init(Player::Current());
    EXPECT_FALSE(Window().Open(&Daily()));
    EXPECT_FALSE(Window().IsOpened());
    EXPECT_EQ(Window().entityDaily.Get(), nullptr);
    ASSERT_NE(SoaringText::instance(), nullptr);
    // Looks for the required level's digit alone, so the wording around it may change.
    EXPECT_NE(SoaringText::instance()->CurrentText().find('5'), std::string::npos)
        << SoaringText::instance()->CurrentText();
}

// Tries a building of another kind, no building, and a daily one that is hidden; after all three
// the window must be closed and bound to nothing.
TEST_F(UIDailyBonusTest, OnlyAStandingDailyBuildingOpensTheWindow) {
    EXPECT_FALSE(Window().Open(Own().GetEntityByID(kFarm)));
    EXPECT_FALSE(Window().Open(nullptr));
    Daily().IsForcedHidden(true);
    EXPECT_FALSE(Window().Open(&Daily())) << "a hidden building is BROKEN";
    EXPECT_FALSE(Window().IsOpened());
    EXPECT_EQ(Window().entityDaily.Get(), nullptr);
}

// Here the building itself is acceptable and a CanOpen subscriber vetoes the opening, so the
// binding has to be undone on this path too.
TEST_F(UIDailyBonusTest, ARefusedOpeningForgetsTheBuilding) {
    Window().CanOpen.Subscribe([] { return false; });
    EXPECT_FALSE(Window().Open(&Daily()));
    EXPECT_EQ(Window().entityDaily.Get(), nullptr);
}

// Kept as it was designed: the HUD and the tutorials open the window without a building, and it shows the
// player's own whatever its state; closing it collects.
TEST_F(UIDailyBonusTest, OpenedWithoutABuildingTheWindowShowsThePlayersOwnAndClosingCollects) {
    // Hidden on purpose: passed to Open explicitly, a building in this state is refused, while
    // Open without an argument still binds it.
    Daily().IsForcedHidden(true);
    const double coins = Coins();
    ASSERT_TRUE(Window().Open());
    EXPECT_EQ(Window().entityDaily.Get(), &Daily());
    Window().CloseNow();
    EXPECT_TRUE(Daily().IsCollected());
    EXPECT_EQ(Coins(), coins + 100);
}

// The result of Open is left unread; what counts is that no window stays open without a building
// to show.
TEST_F(UIDailyBonusTest, WithoutADailyBuildingTheWindowClosesAtOnce) {
    Daily().Destroy(false, true);
    Window().Open();
    EXPECT_FALSE(Window().IsOpened());
}

// LoadData is called directly because the building vanishes after a successful opening. The log is
// compared whole, so exactly one error may appear.
TEST_F(UIDailyBonusTest, ABindingLostBeforeTheCellsAreFilledIsAnErrorAndClosesTheWindow) {
    ASSERT_TRUE(Window().Open(&Daily()));
    Revealed();
    engine::LogCapture log;
    Daily().Destroy(false, true);
    Window().LoadData();
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"EntityDaily is null"});
    EXPECT_FALSE(Window().IsOpened());
}

// The single day is both today and the last day, so 1 - 1 = 0 list cells are used and the shine
// plays on the final cell.
TEST_F(UIDailyBonusTest, AListOfOneDayUsesOnlyTheFinalCell) {
    Week(0);
    Daily().bonusListDefault.resize(1);
    ASSERT_TRUE(Window().Open(&Daily()));
    ASSERT_EQ(Window().allDays.size(), 1u);
    EXPECT_EQ(&Cell(0), Window().finalDay.Get());
    EXPECT_EQ(DaysList().CountActive(), 0u);
    Revealed();
    EXPECT_TRUE(Cell(0).Active());
    EXPECT_TRUE(Shine().IsPlaying());
}

// The first opening makes six list cells. With three days the second needs 3 - 1 = 2, and the
// other four stay in the list, inactive.
TEST_F(UIDailyBonusTest, AShorterListLeavesTheSurplusCellsHidden) {
    Week(0);
    ASSERT_TRUE(Window().Open(&Daily()));
    Revealed();
    Window().CloseNow();
    EXPECT_EQ(DaysList().Count(), 6u);
    Daily().IsCollected(false);
    Daily().bonusListDefault.resize(3);
    ASSERT_TRUE(Window().Open(&Daily()));
    Revealed();
    EXPECT_EQ(DaysList().CountActive(), 2u);
    EXPECT_EQ(DaysList().Count(), 6u) << "cells are reused";
}

// The take button, the back key and a close of every window all collect today's reward, once.
TEST_F(UIDailyBonusTest, EveryWayOfClosingCollectsTodaysRewardOnce) {
    const std::vector<std::pair<std::string, std::function<void()>>> ways{
        {"take", [] { Window().takeButton->Press(); }},
        {"back key",
         [this] {
             // One frame sees the key go down and another sees it released, so no pressed key is
             // left for the rounds that follow.
             engine::Input::PressKey(engine::Input::Key::Back);
             Frames(1);
             engine::Input::ReleaseKey(engine::Input::Key::Back);
             Frames(1);
         }},
        {"close all", [] { GUIManager::CloseAllWindows(true); }},
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        Week(0);
        Daily().IsCollected(false);
        // Read anew each round, since the rounds before have already paid 100 coins apiece.
        const double coins = Coins();
        ASSERT_TRUE(Window().Open(&Daily()));
        Revealed();
        close();
        EXPECT_FALSE(Window().IsOpened());
        EXPECT_TRUE(Daily().IsCollected());
        EXPECT_EQ(Coins(), coins + 100);
        EXPECT_EQ(Window().entityDaily.Get(), nullptr);
        // The same window serves every round, so a click listener left after closing would pile up
        // with the next opening.
        EXPECT_TRUE(Window().takeButton->OnClick().ListenerCount() == 0);
        Frames(30);
    }
}

}  // namespace
