/*
 * Drives the list and opening windows with scripted taps on a stepped clock, from choosing a box
 * to its closing by button or back key. A typical test fills the free box with known items, gives
 * the player one, opens it from the list and then follows the chest, the cards, the sounds and the
 * stored amounts. The order matters: the box must be filled before it is opened, and the chest
 * pressed before cards can be dealt. Two tests at the end check the tag masks that sort the card
 * collection and need no open box.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "LootboxWindowsFixture.h"
#include "foundation/ExtensionsText.h"
#include "foundation/ItemDatabase.h"
#include "player/DisplayType.h"
#include "screens/lootbox/UILootboxCardCategories.h"
#include "screens/lootbox/UILootboxItem.h"

namespace {

// Two task items; together with the coin reward below they make the three cards several tests
// count on.
constexpr const char* kThreeItems = R"({"_id": 5, "count": 1}, {"_id": 6, "count": 1})";
constexpr const char* kCoinReward = R"({"_id": 0, "count": 30, "Visibility": "Normal"})";
constexpr const char* kSlotLimit = "Лимит карточек превашен. Увеличите кол-во Card Parents.";

class LootboxWindowsTest : public LootboxWindowsFixture {
protected:
    // The press on the chest is handled in the frame this steps; the release comes with the next.
    void PressChestOnly() {
        // Taken before the frame is stepped, so that the release lands on the same point whatever
        // the press does to the button.
        const engine::Vector2 at = CentreOf(Opening()._openLootboxButton->Owner());
        engine::Input::PressAt(at);
        Step(1);
        engine::Input::ReleaseAt(at);
    }
    // Coin changes shown as drops, counted from now.
    int CoinDrops() const { return coinDrops; }
    // There is one token, so a test that subscribes again must unsubscribe first. The count is not
    // reset here either; such a test sets it to 0 itself.
    void CountCoinDrops() {
        dropToken = OwnItems().ItemUpdatedEventEnd.Subscribe(
            [this](int32_t id, double, engine::Object*, DisplayType display, bool) {
                if (id == kCoin && display == DisplayType::Drop) ++coinDrops;
            });
    }
    // The handler captures this test object, so it has to be gone before the object is. The player
    // may already be gone by then, hence the check.
    ~LootboxWindowsTest() override {
        if (Player::Current()) OwnItems().ItemUpdatedEventEnd.Unsubscribe(dropToken);
    }

    int coinDrops = 0;
    decltype(PlayerItems::ItemUpdatedEventEnd)::Token dropToken;
};

TEST_F(LootboxWindowsTest, CardsLeaveTheChestOnTheirTimesAndTurnClickableHalfAFlightAfterTheLast) {
    FillFree(kThreeItems, kCoinReward);
    Give(kFree, 1);
    OpenFromList(1);
    ASSERT_TRUE(Opening().IsOpened());
    ASSERT_NE(Chest(), nullptr);
    EXPECT_FALSE(CloseShown());
    EXPECT_TRUE(Chest()->_count->Owner().ActiveSelf());
    EXPECT_EQ(Chest()->_countText->GetText(), "3");
    // Drops the sounds made so far, so that the count below starts with the press on the chest.
    TakeSounds();

    PressChestOnly();
    // Conditions are looked at once per frame, so a time can be off by a frame; half a frame more
    // covers rounding.
    constexpr float kTolerance = kFrame * 1.5f;
    float elapsed = 0.0f;
    for (int k = 0; k < 3; ++k) {
        const float dealt = SecondsUntil([k] { return Cards()._count > k; });
        ASSERT_GE(dealt, 0.0f) << "card " << k;
        // SecondsUntil counts from zero at each call, so the waits are added up to compare with
        // times since the press: 1.2, 1.5 and 1.8 s.
        elapsed += dealt;
        EXPECT_NEAR(elapsed, 1.2f + 0.3f * static_cast<float>(k), kTolerance) << "card " << k;
        // The badge counts what is still in the chest: 2, 1 and then 0 as the three cards leave.
        EXPECT_EQ(Chest()->_countText->GetText(), std::to_string(2 - k));
        EXPECT_FALSE(Cards().GetCard(k)->IsClickable()) << "a flying card waits";
    }
    // Measured from the third card's departure, since the loop above ended on that frame.
    const float clickable = SecondsUntil([] { return Cards().GetCard(0)->IsClickable(); });
    EXPECT_NEAR(clickable, 0.5f, kTolerance);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(Cards().GetCard(k)->IsClickable());
    EXPECT_FALSE(Chest()->_count->Owner().ActiveSelf()) << "the badge goes with the last card";
    const auto heard = TakeSounds();
    EXPECT_EQ(Count(heard, "lootboxClick"), 4) << "the press and every card";
    EXPECT_EQ(Count(heard, "sparkles_loop"), 1);

    FlipAll();
    EXPECT_TRUE(CloseShown());
}

TEST_F(LootboxWindowsTest, AnEmptyBoxShowsItsCloseButtonWhenTheSequenceEnds) {
    FillFree("");
    Give(kFree, 1);
    OpenFromList(1);
    ASSERT_TRUE(Opening().IsOpened());
    ASSERT_EQ(LootboxController::OpenedLootboxItemsCount(), 0);
    EXPECT_FALSE(Chest()->_count->Owner().ActiveSelf());

    PressChestOnly();
    EXPECT_TRUE(Chest()->_anim->GetBool("Opened"));
    EXPECT_TRUE(Chest()->_anim->GetBool("Empty"));
    const float shown = SecondsUntil([] { return CloseShown(); });
    // The same 1.2 s that precede a first card plus the 0.5 s that follow the last one.
    EXPECT_NEAR(shown, 1.7f, kFrame * 1.5f);
    EXPECT_EQ(Cards()._count, 0);

    Tap(Opening()._closeButton->Owner());
    Step(2);
    EXPECT_FALSE(LootboxController::LootboxIsOpened());
    EXPECT_TRUE(List().IsOpened());
}

TEST_F(LootboxWindowsTest, TheChestOpensOncePerBoxWhateverIsPressedAfter) {
    FillFree(kThreeItems);
    Give(kFree, 1);
    OpenFromList(1);
    PressChestOnly();
    Step(10);
    // Comes 10 frames into the sequence, before the first card has left, and must not start the
    // sequence again.
    PressChest();
    // The condition never holds, so this simply steps 2.5 s of frames.
    SecondsUntil([] { return false; }, 2.5f);
    EXPECT_EQ(Cards()._count, 2);
    // One for the accepted press and one for each of the two cards; the second press adds none.
    EXPECT_EQ(Count(TakeSounds(), "lootboxClick"), 3);
    PressChest();
    Step(100);
    EXPECT_EQ(Cards()._count, 2);
    EXPECT_EQ(Count(TakeSounds(), "lootboxClick"), 0);
}

TEST_F(LootboxWindowsTest, BoxesShareTheChestOfTheirTemplateAndOnlyTheCurrentShows) {
    FillFree("");
    Give(kFree, 2);
    Give(kSmall, 1);
    OpenFromList(1);
    // Kept to compare by address later: the third opening must show this very chest and not
    // another copy.
    UILootboxChest* freeChest = Chest();
    ASSERT_NE(freeChest, nullptr);
    EXPECT_EQ(freeChest->Owner().Name(), "ChestFree");
    EXPECT_EQ(freeChest->Owner().Parent(), &Opening()._boxParent->Owner());
    PressBack();

    OpenFromList(0);
    ASSERT_TRUE(Opening().IsOpened());
    UILootboxChest* smallChest = Chest();
    ASSERT_NE(smallChest, nullptr);
    EXPECT_NE(smallChest, freeChest);
    EXPECT_TRUE(smallChest->Owner().ActiveSelf());
    EXPECT_FALSE(freeChest->Owner().ActiveSelf());
    PressBack();

    OpenFromList(1);
    EXPECT_EQ(Chest(), freeChest);
    EXPECT_TRUE(freeChest->Owner().ActiveSelf());
    EXPECT_FALSE(smallChest->Owner().ActiveSelf());
    // Three openings of two kinds leave two chests.
    EXPECT_EQ(Opening().chestInstances.size(), 2u);
}

TEST_F(LootboxWindowsTest, AChestTemplateWithoutAChestIsReportedOnceAndItsBoxesOpenWithoutOne) {
    engine::Object* plain = engine::Object::Create("PlainChest");
    // Inactive like a template. The fixture puts the shipped chest back when the test ends.
    plain->SetActive(false);
    Free()->_chestVisualPrefab = plain;
    FillFree(kThreeItems);
    Give(kFree, 2);
    OpenFromList(1);
    ASSERT_TRUE(Opening().IsOpened());
    EXPECT_TRUE(log.Contains("The chest 'PlainChest' has no UILootboxChest component"));
    EXPECT_EQ(Chest(), nullptr);
    EXPECT_EQ(Opening()._boxParent->Owner().ChildCount(), 0u) << "the copy is destroyed";
    PressChest();
    SecondsUntil([] { return Cards().CardsLeft() == 2; });
    EXPECT_EQ(Cards()._count, 2) << "the sequence runs without the chest";
    PressBack();

    // Emptied so that the second opening is judged by its own lines; the first one's report would
    // still be found otherwise.
    log.Clear();
    OpenFromList(1);
    ASSERT_TRUE(Opening().IsOpened());
    EXPECT_FALSE(log.Contains("has no UILootboxChest")) << "the template is not copied again";
    EXPECT_EQ(Chest(), nullptr);
    EXPECT_EQ(Opening()._boxParent->Owner().ChildCount(), 0u);
    PressBack();
}

TEST_F(LootboxWindowsTest, TheBackKeyDuringOrAfterTheSequenceFinishesTheBoxAndTheNextOneOpens) {
    // With cards leaving at 1.2, 1.5 and 1.8 s, a press at 1.3 s falls between the first and the
    // second, and one at 3.0 s comes after the cards have turned clickable.
    for (const float pressAfter : {1.3f, 3.0f}) {
        SCOPED_TRACE(pressAfter);
        FillFree(kThreeItems, kCoinReward);
        Give(kFree, 1);
        Give(kSmall, 1);
        const double coins = Owned(kCoin);
        OpenFromList(1);
        ASSERT_TRUE(Opening().IsOpened());
        CountCoinDrops();
        coinDrops = 0;
        PressChestOnly();
        SecondsUntil([] { return false; }, pressAfter);
        // The handle is taken while the window is open, so that the same sound can be asked about
        // after the closing.
        const engine::SoundHandle ambient = Opening().AmbientSound();
        EXPECT_TRUE(engine::AudioSystem::Main().IsPlaying(ambient));
        PressBack();
        EXPECT_FALSE(Opening().IsOpened());
        EXPECT_FALSE(LootboxController::LootboxIsOpened());
        // The 30 coins are one item of the box and so make one drop, however many cards had been
        // dealt.
        EXPECT_EQ(CoinDrops(), 1) << "the coins fly at every closing";
        EXPECT_EQ(Owned(kCoin), coins + 30) << "they were added when the box opened";
        EXPECT_FALSE(List().IsOpened()) << "only the close button goes back to the list";
        EXPECT_FALSE(engine::AudioSystem::Main().IsPlaying(ambient));

        // Ends the count before the small box opens, and frees the single token for the next pass
        // of the loop.
        OwnItems().ItemUpdatedEventEnd.Unsubscribe(dropToken);
        OpenFromList(0);
        EXPECT_TRUE(Opening().IsOpened()) << "no box is left open to stop the next one";
        EXPECT_FALSE(log.Contains("Уже есть открытый лутбокс"));
        PressBack();
    }
}

TEST_F(LootboxWindowsTest, EightItemsOnSixSlotsDealSixCardsAndKeepAllEightInTheStorages) {
    // Six task items and two coin rewards make eight. Their planks are 1 + 2 = 3 and their coins
    // 30 + 20 = 50, which the storages must hold as soon as the box opens.
    FillFree(R"({"_id": 5, "count": 1}, {"_id": 6, "count": 1}, {"_id": 7, "count": 1}, {"_id": 5, "count": 2},
                {"_id": 6, "count": 2}, {"_id": 7, "count": 2})",
             R"({"_id": 0, "count": 30, "Visibility": "Normal"}, {"_id": 0, "count": 20, "Visibility": "Normal"})");
    Give(kFree, 1);
    const double planks = Owned(kPlank), coins = Owned(kCoin);
    OpenFromList(1);
    ASSERT_EQ(LootboxController::OpenedLootboxItemsCount(), 8);
    EXPECT_EQ(Owned(kPlank), planks + 3);
    EXPECT_EQ(Owned(kCoin), coins + 50);
    CountCoinDrops();
    PressChest();
    // The first slot has no card until the deal begins, so the pointer is checked before it is
    // asked.
    SecondsUntil([] { return Cards().GetCard(0) && Cards().GetCard(0)->IsClickable(); });
    EXPECT_EQ(Cards()._count, 6);
    int limitLines = 0;
    for (const std::string& line : log.Errors())
        limitLines += line.find(kSlotLimit) != std::string::npos ? 1 : 0;
    // Eight items on six slots leave two over, and each of them writes the line once.
    EXPECT_EQ(limitLines, 2);

    FlipAll();
    EXPECT_TRUE(CloseShown()) << "six flips are all there are";
    Tap(Opening()._closeButton->Owner());
    EXPECT_EQ(CoinDrops(), 2) << "the undealt coins fly too, from the default place";
    EXPECT_FALSE(LootboxController::LootboxIsOpened());
}

TEST_F(LootboxWindowsTest, TheCloseButtonFinishesTheBoxOnceAndGoesBackToTheList) {
    FillFree(kThreeItems, kCoinReward);
    Give(kFree, 1);
    OpenFromList(1);
    CountCoinDrops();
    PressChest();
    SecondsUntil([] { return Cards().CardsLeft() == 3; });
    FlipAll();
    ASSERT_TRUE(CloseShown());
    Tap(Opening()._closeButton->Owner());
    // Extra frames in which a second finishing would show up as another drop.
    Step(5);
    EXPECT_EQ(CoinDrops(), 1);
    EXPECT_FALSE(LootboxController::LootboxIsOpened());
    EXPECT_FALSE(Opening().IsOpened());
    EXPECT_TRUE(List().IsOpened());
    EXPECT_FALSE(Chest()->Owner().ActiveSelf());
}

TEST_F(LootboxWindowsTest, AGemShortageOpensTheBankAndTheListComesBackWhenItCloses) {
    OwnItems().RemoveItem(kGem, Owned(kGem));
    // An owned box would be opened without paying, so the small boxes have to go as well as the
    // gems.
    OwnItems().RemoveItem(kSmall, Owned(kSmall));
    OpenFromList(0);
    EXPECT_FALSE(LootboxController::LootboxIsOpened());
    EXPECT_FALSE(Opening().IsOpened());
    UIBoosterShop* bank = GUIManager::GetWindow<UIBoosterShop>();
    ASSERT_NE(bank, nullptr);
    EXPECT_TRUE(bank->IsOpened());
    EXPECT_FALSE(List().IsOpened());
    bank->Close();
    Step(10);
    EXPECT_TRUE(List().IsOpened());
}

TEST_F(LootboxWindowsTest, AControllerErrorIsLoggedAndLeavesTheListAsItWas) {
    Give(kFree, 1);
    Give(kSmall, 1);
    // Opened through the controller alone: a box is now open while its window is not, so the list
    // can still be tapped and the next opening is refused.
    ASSERT_TRUE(LootboxController::OpenLootbox(Small(), true));
    List().Open();
    Step(2);
    log.Clear();
    Tap(List()._lootboxItems[1]->_lootboxButton->Owner());
    Step(2);
    EXPECT_TRUE(log.Contains("Уже есть открытый лутбокс"));
    EXPECT_TRUE(List().IsOpened());
    EXPECT_FALSE(Opening().IsOpened());
    EXPECT_EQ(Owned(kFree), 1) << "nothing was taken";
}

TEST_F(LootboxWindowsTest, TheOpeningWindowWithoutAnOpenBoxGoesBackToTheList) {
    Opening().Open();
    Step(2);
    EXPECT_FALSE(Opening().IsOpened());
    EXPECT_TRUE(List().IsOpened());
}

TEST_F(LootboxWindowsTest, TheListBindsEveryKindAndFillsTheCollectionBySections) {
    Give(kSmall, 2);
    List().Open();
    Step(2);
    EXPECT_FALSE(log.Contains("LootboxDatabase"));
    UILootboxItem& small = *List()._lootboxItems[0];
    EXPECT_EQ(small._lastLootboxItem.Get(), Small());
    EXPECT_EQ(small._lootboxName->GetText(), "Small lootbox");
    EXPECT_EQ(small._lootboxDescription->GetText(), "Open it for seed cards.");
    EXPECT_EQ(small._lootboxCountText->GetText(), "2");
    // The player owns two of them, so the button offers the box for nothing and hides its price
    // icon.
    EXPECT_EQ(small._lootboxButtonText->GetText(), "Free");
    EXPECT_FALSE(small._lootboxButtonIcon->Owner().ActiveSelf());
    EXPECT_EQ(List()._lootboxItems[1]->_lastLootboxItem.Get(), Free());
    // The catalogue has two kinds, so the third entry stays unbound.
    EXPECT_EQ(List()._lootboxItems[2]->_lastLootboxItem.Get(), nullptr) << "an unused slot shows nothing";

    Step(20);
    auto shown = [](int section) {
        std::vector<std::string> titles;
        for (GUIItem* cell : List()._cardCategories[static_cast<size_t>(section)]->Filters[0].List->Items()) {
            auto* card = dynamic_cast<UILootboxCard*>(cell);
            // Hidden cells are skipped, so a section whose cells are merely switched off counts as
            // empty.
            if (card && card->Owner().ActiveSelf()) titles.push_back(card->titleText->GetText());
        }
        return titles;
    };
    const auto title = [](int32_t seed) { return ExtensionsText::CapitalLocalize(Seed(seed)->Name()); };
    EXPECT_EQ(shown(0), std::vector<std::string>{title(kApple)});
    EXPECT_EQ(shown(1), std::vector<std::string>{title(kPear)});
    List().Close();
    Step(20);
    EXPECT_TRUE(shown(0).empty()) << "the collection clears with the window";
}

TEST(LootboxCollectionTest, AFilterShowsAnItemByItsTags) {
    using Filter = UILootboxCardCategories::Filter;
    // The defaults: every tagged item but one of the 32nd tag alone ("all tags" is INT_MAX), no untagged one.
    Filter all;
    Filter seedsNotRare;
    seedsNotRare.ItemTagInclude = 0b001;
    seedsNotRare.ItemTagExclude = 0b100;
    Filter untaggedToo = seedsNotRare;
    untaggedToo.IncludeUntagged = true;
    // The filter is held by reference, so the filters above must outlive the table.
    struct Case {
        const Filter& filter;
        int32_t mask;
        bool shown;
    };
    // With include 0b001 and exclude 0b100, mask 0b011 passes, 0b101 fails on the excluded bit and
    // 0b010 lacks the included one. INT_MIN has only the top bit, which INT_MAX does not contain.
    // An empty mask passes only through IncludeUntagged, and that flag does not lift the
    // exclusion.
    const std::vector<Case> cases = {
        {all, 0, false},         {all, 0b011, true},          {all, INT_MIN, false},        {seedsNotRare, 0b011, true},
        {seedsNotRare, 0b101, false}, {seedsNotRare, 0b010, false}, {seedsNotRare, 0, false}, {untaggedToo, 0, true},
        {untaggedToo, 0b100, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.filter.Shows(c.mask), c.shown) << "mask " << c.mask << " include " << c.filter.ItemTagInclude
                                                   << " exclude " << c.filter.ItemTagExclude;
}

TEST_F(LootboxWindowsTest, TheSampleKeepsFewerThanThirtyTwoItemTags) {
    // With 32 tags the masks of the collection sections would be cut to nothing.
    ASSERT_NE(ItemDatabase::instance(), nullptr);
    // At most 31 tags keep every tag's bit below the sign bit of a 32-bit mask.
    EXPECT_LT(ItemDatabase::instance()->Tags.size(), 32u);
}

}  // namespace
