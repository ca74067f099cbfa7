/*
 * Checks the message that shows a seed card filling up and levelling when seeds are gained.
 * Message().Open only puts a gain in the queue, merging it with a waiting gain of the same seed.
 * Later frames drop entries that are not worth showing, or open the window once no finger is held
 * and no other window is in the way. The card then fills after a short delay with tick sounds, and
 * a tap moves on to the next entry or closes the window. The tests step 0.02 s frames and follow
 * the fill through the sound record, which TakeSounds empties each time it is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CardsFixture.h"
#include "foundation/DoubleShortenedHelper.h"
#include "player/LootboxController.h"
#include "player/LootboxDatabase.h"
#include "screens/lootbox/LootboxesInterface.h"
#include "screens/lootbox/LootboxesOpenedInterface.h"

namespace {

using Strings = std::vector<std::string>;

class UICardUpgradeMessageTest : public CardsFixture {
protected:
    // The apple seed starts unlocked with 1 of the 4 seeds it needs. The two frames let start-up
    // sounds happen, and they are then thrown away, so each test counts its own sounds only.
    UICardUpgradeMessageTest() {
        SetSeed(kApple, 0, 1);
        Step(2);
        TakeSounds();
    }
    // The message has one card that it refills for each entry, so its texts can still be read
    // after the window has closed.
    UILootboxCardFlipable& Shown() { return *Message().card; }
    std::string Level() { return TextOf(Shown().levelText); }
    std::string Progress() { return TextOf(Shown().CountText); }
    // Frames until the fill has ended (no tick in a frame) or the frame limit; the sounds heard meanwhile.
    Strings RunFill(int limit = 200) {
        // The quiet count stays at 0 until the first tick is heard, so the silent delay before the
        // fill does not end the loop. After that, three tickless frames in a row (0.06 s) mean the
        // fill is over. With the default limit the loop gives up after 200 frames, or 4 s.
        Strings heard;
        int quiet = 0;
        for (int i = 0; i < limit && quiet < 3; ++i) {
            Step(1);
            const Strings frame = TakeSounds();
            heard.insert(heard.end(), frame.begin(), frame.end());
            const bool ticked = Count(frame, Message().tickSound) > 0;
            quiet = ticked || Count(heard, Message().tickSound) == 0 ? 0 : quiet + 1;
        }
        return heard;
    }
    // The opening window stays open only over an open box: one is opened from the list, as the player does.
    static void OpenABoxInTheOpeningWindow() {
        auto* list = GUIManager::GetWindow<LootboxesInterface>();
        // A failed ASSERT leaves only this helper, and the calling test goes on, so callers check
        // the windows again themselves.
        ASSERT_NE(list, nullptr);
        list->Open();
        OwnItems().AddItem(kFreeBox, 1, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
        list->ClickBuyOrOpen(&LootboxDatabase::instance()->LootboxItems()[1]);
        ASSERT_TRUE(LootboxesOpenedInterface::instance()->IsOpened());
    }
    static constexpr int32_t kFreeBox = 9;
    bool BurstPlaying() { return Message().levelUpEffects->CurrentState(0).IsName(UICardUpgradeMessage::kLevelUp); }
    // A constant formula such as "100" makes every level need the same number of seeds, which lets
    // a test keep a whole gain within one level.
    void SetNeed(const char* formula) { rules->SeedsForLevelUp = Expression(formula); }
};

TEST_F(UICardUpgradeMessageTest, AnEntryShowsWhenItReachesTheNextLevelOrTheSeedIsNew) {
    struct Case {
        int32_t level;
        double exp, add;
        int32_t shownLevel;
        double shownExp, toLevel;
        bool show;
    };
    // Level 0 needs 4 seeds: 1 + 3 reaches that and 1 + 2 does not. Level 2 needs 4 + 2 * 2 = 8,
    // which a gain of 8 from 0 just meets. Level -1 marks a new seed: its count of 5 is dropped,
    // it starts at level 0 with 0 of 4, and it is shown although 2 seeds reach nothing. The last
    // row has 5 of 6 and gains none.
    const std::vector<Case> cases = {
        {0, 1, 3, 0, 1, 4, true},  {0, 1, 2, 0, 1, 4, false}, {2, 0, 8, 2, 0, 8, true},
        {-1, 5, 2, 0, 0, 4, true}, {1, 5, 0, 1, 5, 6, false},
    };
    for (const Case& c : cases) {
        const UICardUpgradeMessage::ShowInfo info(Seed(kApple), c.level, c.exp, c.add);
        EXPECT_EQ(info.Level, c.shownLevel) << c.level;
        EXPECT_EQ(info.CurrentExp, c.shownExp) << c.level;
        EXPECT_EQ(info.ToLevel, c.toLevel) << c.level;
        EXPECT_EQ(info.ForceShow, c.level == -1);
        EXPECT_EQ(info.NeedToShow(), c.show) << c.level << " " << c.exp << " + " << c.add;
    }
}

TEST_F(UICardUpgradeMessageTest, ThreeSeedsAtOneOfFourEndOneLevelUpFromNothingAndTwoShowNothing) {
    Message().Open(Seed(kApple), 0, 1, 2);
    // The entry is weighed only when frames run, so these steps are what takes it out of the
    // queue.
    Step(5);
    EXPECT_FALSE(Message().IsOpened()) << "1 + 2 reaches no level";
    EXPECT_TRUE(Message().queue.empty());

    Message().Open(Seed(kApple), 0, 1, 3);
    EXPECT_FALSE(Message().IsOpened()) << "never inside the request";
    Step(3);
    ASSERT_TRUE(Message().IsOpened());
    EXPECT_EQ(Level(), "1");
    EXPECT_EQ(Progress(), "1 / 4");
    EXPECT_FALSE(Shown().IsClickable());
    EXPECT_TRUE(Shown().Animation()->GetBool(UILootboxCardFlipable::visibleHash)) << "face up without the flip";
    // No sounds have been taken since the constructor, so the one played on opening is still in
    // the record that RunFill reads.
    const Strings heard = RunFill();
    EXPECT_EQ(Count(heard, Message().showSound), 1);
    // Levels are shown counting from one: level 1 reads "2" and needs 4 + 2 * 1 = 6 seeds.
    EXPECT_EQ(Level(), "2");
    EXPECT_EQ(Progress(), "0 / 6") << "the overshoot is not carried over";
    EXPECT_TRUE(BurstPlaying());
    EXPECT_TRUE(Message().IsOpened()) << "a tap closes it";
}

// A gain of a seeds fills at (min(2a, 8) + 2a) / 2 a second, after half a second: up to 4 seeds in 0.5 s, more
// in a / (4 + a) s.
TEST_F(UICardUpgradeMessageTest, TheFillTakesHalfASecondUpToFourSeedsAndLessThanASecondBeyond) {
    // With 100 seeds needed no gain in the table levels up, so each fill runs in one piece and its
    // length can be measured.
    SetNeed("100");
    struct Case {
        double gain;
        float seconds;
    };
    // By the formula above, 2 seeds fill at (4 + 4) / 2 = 4 a second and 4 seeds at (8 + 8) / 2 =
    // 8, both 0.5 s. 12 seeds fill at (8 + 24) / 2 = 16 a second and take 0.75 s.
    for (const Case& c : std::vector<Case>{{2, 0.5f}, {4, 0.5f}, {12, 0.75f}}) {
        // Level -1 gets the entry shown although its gain stays far below 100. The level comes
        // from this call and not from the settings, where the apple is already unlocked.
        Message().Open(Seed(kApple), -1, 0, c.gain);
        int waited = 0, ticks = 0;
        // Silent frames count as delay only once the window is open, so the frames it takes to
        // open are left out. Ticks are then summed until the first frame without one. 0.75 s is
        // 37.5 frames, hence the tolerance of one and a half frames below.
        for (int i = 0; i < 200; ++i) {
            Step(1);
            const int now = Count(TakeSounds(), Message().tickSound);
            if (ticks == 0 && now == 0 && Message().IsOpened()) ++waited;
            ticks += now;
            if (ticks > 0 && now == 0) break;
        }
        EXPECT_NEAR(waited * kFrame, UICardUpgradeMessage::kShowDelay, 1.5 * kFrame) << c.gain;
        EXPECT_NEAR(ticks * kFrame, c.seconds, 1.5 * kFrame) << c.gain;
        EXPECT_EQ(Progress(), DoubleShortenedHelper::ToStringShortened(c.gain) + " / 100") << c.gain;
        // Closes the message so that the next row starts with a fresh window and not as a waiting
        // entry.
        Tap(Message().Owner());
        EXPECT_FALSE(Message().IsOpened());
        Step(2);
    }
}

TEST_F(UICardUpgradeMessageTest, AGainOverTwoThresholdsLevelsUpTwiceAndGainsOfAWaitingSeedMerge) {
    Message().Open(Seed(kApple), 0, 3, 5);
    // Comes before any frame has run, while the first gain is still waiting. Only its 3 seeds are
    // added, 5 + 3 = 8, and its count of 0 is ignored.
    Message().Open(Seed(kApple), 0, 0, 3);
    ASSERT_EQ(Message().queue.size(), 1u);
    EXPECT_EQ(Message().queue.front().AddExp, 8) << "the first gain's level and progress stay";
    Step(3);
    Strings levels;
    // Reads the level after every frame and notes it only when it changes, so a skipped or
    // repeated level would show up in the list.
    for (int i = 0; i < 120; ++i) {
        Step(1);
        if (levels.empty() || levels.back() != Level()) levels.push_back(Level());
    }
    EXPECT_EQ(levels, (Strings{"1", "2", "3"})) << "3 + 8: 4 to level 2, 6 to level 3, 1 left";
    EXPECT_EQ(Progress(), "1 / 8");
}

TEST_F(UICardUpgradeMessageTest, ATapJumpsToTheNextWaitingSeedAndATapWithNoneWaitingClosesMidFill) {
    SetSeed(kPear, 0, 1);
    Message().Open(Seed(kApple), 0, 2, 4);
    // Alone the pear's first gain reaches nothing; the second one merges into it and reaches level 2.
    Message().Open(Seed(kPear), 0, 1, 1);
    // The merged entry keeps level 0 and 1 seed from the first gain and adds 1 + 2 = 3, which
    // makes exactly 4 of 4. That is why the card later starts at "1 / 4" and not at a new seed's
    // "0 / 4".
    Message().Open(Seed(kPear), -1, 0, 2);
    Step(3);
    ASSERT_TRUE(Message().IsOpened());
    EXPECT_EQ(TextOf(Shown().titleText), "Apple seed");
    // 30 frames are 0.6 s: past the half second of delay but not yet at the end of a fill of
    // another half second, so the tap falls mid-fill.
    Step(30);
    Tap(Message().Owner());
    ASSERT_TRUE(Message().IsOpened());
    EXPECT_EQ(TextOf(Shown().titleText), "Pear seed");
    EXPECT_EQ(Progress(), "1 / 4");
    EXPECT_TRUE(Message().queue.empty());
    Step(30);
    const std::string midFill = Progress();
    Tap(Message().Owner());
    EXPECT_FALSE(Message().IsOpened());
    // 1.2 s is more than the rest of the fill would need, so an unchanged text means that it
    // really stopped.
    Step(60);
    EXPECT_EQ(Progress(), midFill) << "the fill stopped with the window";
}

TEST_F(UICardUpgradeMessageTest, WhileAFingerIsHeldTheMessageWaitsAndItOpensInTheFrameAfterTheRelease) {
    const engine::Vector2 corner(5, 5);
    engine::Input::PressAt(corner);
    Step(1);
    Message().Open(Seed(kApple), -1, 0, 1);
    Step(20);
    EXPECT_FALSE(Message().IsOpened());
    EXPECT_TRUE(Message().mouseReleaseWait.IsRunning());
    engine::Input::ReleaseAt(corner);
    Step(1);
    EXPECT_TRUE(Message().IsOpened());
    // Only one frame has passed since the release, so the fill is still in its delay and the card
    // shows its starting values.
    EXPECT_EQ(Level(), "1") << "a new seed fills from level 1";
    EXPECT_EQ(Progress(), "0 / 4");
}

TEST_F(UICardUpgradeMessageTest, ItWaitsForOtherWindowsButOpensOverTheLootboxOpeningAndKeepsIt) {
    Selector().Open();
    Step(3);
    Message().Open(Seed(kApple), -1, 0, 1);
    Step(10);
    EXPECT_FALSE(Message().IsOpened()) << "the chooser is in the way";
    EXPECT_TRUE(Message().isWaitingForWindows);
    Selector().CloseNow();
    Step(10);
    EXPECT_TRUE(Message().IsOpened());
    // The message has to be closed before the second half, or its being open there would prove
    // nothing.
    Tap(Message().Owner());

    auto* opening = LootboxesOpenedInterface::instance();
    ASSERT_NE(opening, nullptr);
    OpenABoxInTheOpeningWindow();
    Step(3);
    Message().Open(Seed(kApple), -1, 0, 2);
    Step(3);
    EXPECT_TRUE(Message().IsOpened());
    EXPECT_TRUE(opening->IsOpened()) << "the window below stays open";
}

TEST_F(UICardUpgradeMessageTest, UnderInputRestrictionsTheMessageStillTakesItsTaps) {
    engine::Object* tutorial = engine::Object::Create("Tutorial step");
    // The restriction is held under the tutorial object, and the same object has to be passed to
    // Unblock to lift it.
    GameCamera::Block(tutorial, GameCamera::Restrictions::Everything);
    Message().Open(Seed(kApple), -1, 0, 1);
    Step(40);
    ASSERT_TRUE(Message().IsOpened());
    Tap(Message().Owner());
    EXPECT_FALSE(Message().IsOpened());
    // Closing the message must not lift a restriction that belongs to someone else.
    EXPECT_TRUE(GameCamera::Has(GameCamera::currentRestrictions, GameCamera::Restrictions::UI));
    GameCamera::Unblock(tutorial);
}

TEST_F(UICardUpgradeMessageTest, ASeedFoundInsideAnEffectBatchOpensOnlyOnceTheBatchPlaysOut) {
    PlayerItems::EffectDelayBegin();
    OwnItems().AddItem(kPear, 2, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    // The unlock itself happens at once inside the batch, and only the message waits for the batch
    // to play out.
    ASSERT_TRUE(EntityFarmSettings::IsSeedUnlocked(Seed(kPear)));
    Step(10);
    EXPECT_FALSE(Message().IsOpened());
    EXPECT_TRUE(Message().queue.empty());
    // A second gain within the same batch: the message is to show the total of 2 + 1 = 3 seeds and
    // not the 2 that unlocked the pear.
    OwnItems().AddItem(kPear, 1, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    OwnItems().EffectDelayExecute(PlayerItems::EffectDelayEnd());
    Step(10);
    ASSERT_TRUE(Message().IsOpened());
    EXPECT_EQ(TextOf(Shown().titleText), "Pear seed");
    RunFill();
    EXPECT_EQ(Progress(), "3 / 4") << "the count when the batch played out";
}

// The lootbox windows report their seeds through the cards turned over there.
TEST_F(UICardUpgradeMessageTest, ASeedFoundWhileALootboxWindowIsOpenShowsNoMessage) {
    WindowBase* windows[] = {GUIManager::GetWindow<LootboxesInterface>(), LootboxesOpenedInterface::instance()};
    for (WindowBase* window : windows) {
        ASSERT_NE(window, nullptr);
        // The opening window needs a box to stay open, so it goes through the helper, while the
        // list can be opened directly.
        if (window == windows[1])
            OpenABoxInTheOpeningWindow();
        else
            window->Open();
        Step(3);
        // Locks and empties the pear again, so that the next seed counts as newly found for each
        // window.
        Lock(kPear);
        OwnItems().RemoveItem(kPear, Owned(kPear));
        OwnItems().AddItem(kPear, 1, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
        ASSERT_TRUE(EntityFarmSettings::IsSeedUnlocked(Seed(kPear)));
        Step(10);
        // Closing the window and running more frames would bring up a message that had only been
        // waiting, so this tells a dropped find from a postponed one.
        window->CloseNow();
        Step(10);
        EXPECT_FALSE(Message().IsOpened()) << window->Owner().Name();
        EXPECT_TRUE(Message().queue.empty());
    }

    // The same find with no lootbox window open, as a check that the silence above came from those
    // windows.
    OwnItems().RemoveItem(kPear, 1);
    Lock(kPear);
    OwnItems().AddItem(kPear, 1, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    Step(10);
    EXPECT_TRUE(Message().IsOpened()) << "elsewhere a found seed shows";
}

// A level that needs no seeds never levels up: the fill runs to its target and ends.
TEST_F(UICardUpgradeMessageTest, ALevelThatNeedsNoSeedsEndsTheFillAtItsTarget) {
    SetNeed("0");
    Message().Open(Seed(kApple), -1, 0, 3);
    Step(3);
    const Strings heard = RunFill();
    // A gain of 3 seeds fills in 0.5 s, about 25 ticks. A fill that never ended would go on
    // ticking up to RunFill's limit of 200 frames, far beyond 40.
    EXPECT_LT(Count(heard, Message().tickSound), 40) << "the fill ended";
    EXPECT_FALSE(BurstPlaying());
    EXPECT_EQ(Level(), "1");
    EXPECT_EQ(Progress(), "3 / 0");
    EXPECT_FLOAT_EQ(Shown().progressBar->_progressBar->AnchorMax().x, 1.0f);
}

}  // namespace
