#include "screens/shop/UISuperOfferInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../entities/FarmFixture.h"
#include "foundation/Clocks.h"
#include "gui/GUIManager.h"
#include "gui/windows/ItemPrefab.h"
#include "player/BankBundles.h"
#include "player/SpecialOffers.h"
#include "player/VirtualGood.h"
#include "tests/support/DailyReward.h"
#include "world/views/ModeSwitcher.h"

namespace {

// The special-offer window of the main scene. The town's one offer sells gems_small (60 gems at 4.99) against
// gems_base (the same at 9.99) for an hour; town_income_pack (1000 + L * 250 coins) raises town_income, whose look
// the window carries with a start multiplier of 1.5.
class UISuperOfferInterfaceTest : public FarmFixture {
protected:
    static constexpr int32_t kGem = 1;
    static constexpr int64_t kOfferTime = 3600;

    UISuperOfferInterfaceTest() : FarmFixture(Town::Main) {
        ResetOffers();
        window = GUIManager::GetWindow<UISuperOfferInterface>();
        Frames(2);
    }
    ~UISuperOfferInterfaceTest() override { ResetOffers(); }

    static void ResetOffers() {
        SpecialOffers::Offer.reset();
        SpecialOffers::Timeout = -1;
    }
    static SpecialOffers& Offers() { return *SpecialOffers::instance(); }
    static VirtualGood& Pack(const char* tag) { return *BankBundles::getByTag(tag); }
    void Seconds(int64_t seconds) {
        calendar.Advance(seconds * engine::ticks::kPerSecond);
        Frames(1);
    }
    // The offer of that pack begins; the HUD's offer button opens the window at its beginning.
    void Begin(const char* mainTag) {
        Offers().Offers.front().MainTag = mainTag;
        Offers().TakeOffer();
        ASSERT_TRUE(SpecialOffers::IsActive());
        ASSERT_TRUE(window->IsOpened());
    }
    void CloseWindow() {
        window->Close();
        Frames(30);
    }
    static std::string TextOf(const engine::Ref<engine::Text>& text) {
        return text ? text->GetText() : std::string("(none)");
    }
    // The shown cells in their position order: "position:item id:count".
    std::vector<std::string> Cells() const {
        std::vector<std::string> shown;
        for (const engine::Ref<GUIItem>& entry : window->items->entries) {
            auto* cell = dynamic_cast<ItemPrefab*>(entry.Get());
            if (!cell || !cell->Owner().ActiveSelf()) continue;
            shown.push_back(std::to_string(cell->index) + ":" + std::to_string(cell->EntryID()) + ":" +
                            TextOf(cell->CountText));
        }
        return shown;
    }
    bool MultiplierShown() const {
        return window->multiplierText && window->multiplierText->Owner().ActiveInHierarchy();
    }

    UISuperOfferInterface* window = nullptr;
    testsupport::DailyTakenOnOpen dailyTaken;
};

TEST_F(UISuperOfferInterfaceTest, WithoutARunningOfferTheWindowRefusesToOpen) {
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->CanBeOpened(true, false));
    EXPECT_FALSE(window->Open());
    EXPECT_FALSE(window->IsOpened());
    EXPECT_EQ(UISuperOfferInterface::myOffer(), nullptr);
}

TEST_F(UISuperOfferInterfaceTest, TheOfferOpensWithBothPricesItsContentsAndTheTimeLeft) {
    ASSERT_NE(window, nullptr);
    Begin("gems_small");
    ASSERT_NE(UISuperOfferInterface::myOffer(), nullptr);
    EXPECT_EQ(UISuperOfferInterface::myOffer()->MainTag, "gems_small");
    EXPECT_EQ(TextOf(window->oldPrice), "9.99 $");
    EXPECT_EQ(TextOf(window->newPrice), "4.99 $");
    EXPECT_EQ(Cells(), std::vector<std::string>{"1:1:60"});
    EXPECT_EQ(TextOf(window->timeText), Clocks::SecToTime(static_cast<float>(kOfferTime)));
    EXPECT_EQ(window->modes->Mode(), -1) << "a gem pack raises no upgrade";
    EXPECT_FALSE(MultiplierShown());

    Seconds(600);
    EXPECT_EQ(TextOf(window->timeText), Clocks::SecToTime(static_cast<float>(kOfferTime - 600)));
}

TEST_F(UISuperOfferInterfaceTest, AnUpgradePacksLookShowsTwoToTheNextLevelTimesTheStartMultiplier) {
    ASSERT_NE(window, nullptr);
    struct Case {
        int32_t level;
        const char* multiplier;
    };
    for (const Case& c : {Case{0, "3"}, Case{2, "12"}, Case{4, "48"}}) {
        EntityFarmSettings::SetUpgradeLevel("town_income", c.level);
        Begin("town_income_pack");
        EXPECT_EQ(window->modes->Mode(), 0) << c.level;
        EXPECT_TRUE(MultiplierShown()) << c.level;
        EXPECT_EQ(TextOf(window->multiplierText), c.multiplier) << "at level " << c.level;
        CloseWindow();
        Offers().StopOffer();
        ResetOffers();
    }

    // A pack without a look of its own leaves the look and its text as they were.
    Begin("gems_small");
    EXPECT_TRUE(MultiplierShown());
    EXPECT_EQ(TextOf(window->multiplierText), "48");
}

TEST_F(UISuperOfferInterfaceTest, AMultiplierHiddenInTheMatchingLookKeepsItsText) {
    ASSERT_NE(window, nullptr);
    // A first look that the pack does not match, and a second, for town_income, without the multiplier.
    ModeSwitcher& looks = *window->modes;
    looks.ModeObjects.insert(looks.ModeObjects.begin(), looks.ModeObjects.front());
    looks.ModeObjects.front().ModeName = "other";
    looks.ModeObjects.back().Objects.clear();
    looks.RebuildDefaultState();
    window->upgradeModes = {{"other", 1.0f}, {"town_income", 1.5f}};
    window->multiplierText->SetText("as authored");

    Begin("town_income_pack");
    EXPECT_EQ(looks.Mode(), 1);
    EXPECT_FALSE(MultiplierShown());
    EXPECT_EQ(TextOf(window->multiplierText), "as authored");
}

TEST_F(UISuperOfferInterfaceTest, ContentsOfNoneGetNoCellAndTheOthersAreNumberedWithoutAGap) {
    ASSERT_NE(window, nullptr);
    VirtualGood& pack = Pack("gems_small");
    pack.BundleContent = {{ItemDynamic(kCoin, 5.0), {}}, {ItemDynamic(kGem, 0.0), {}}, {ItemDynamic(kCandy, 3.0), {}}};
    Begin("gems_small");
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1:0:5", "2:2:3"}));

    // Opened again for fewer contents, the cells of the last opening go.
    CloseWindow();
    pack.BundleContent = {{ItemDynamic(kGem, 0.0), {}}, {ItemDynamic(kGem, 7.0), {}}};
    ASSERT_TRUE(window->Open());
    EXPECT_EQ(Cells(), std::vector<std::string>{"1:1:7"});
}

TEST_F(UISuperOfferInterfaceTest, TheWindowClosesAtTheFirstSecondAfterTheOfferEndsAndStopsListeningWhenClosed) {
    ASSERT_NE(window, nullptr);
    Begin("gems_small");
    Seconds(kOfferTime - 1);
    EXPECT_TRUE(window->IsOpened());
    EXPECT_EQ(TextOf(window->timeText), Clocks::SecToTime(1.0f));
    Seconds(1);
    Seconds(1);
    EXPECT_FALSE(SpecialOffers::IsActive());
    EXPECT_FALSE(window->IsOpened());

    // An offer ended by its purchase: the window goes at the next second.
    ResetOffers();
    Begin("gems_small");
    Pack("gems_small").Purchase();
    EXPECT_FALSE(SpecialOffers::IsActive());
    Seconds(1);
    EXPECT_FALSE(window->IsOpened());

    // Closed by the player, the window no longer follows the seconds.
    ResetOffers();
    Begin("gems_small");
    CloseWindow();
    window->timeText->SetText("closed");
    Seconds(1);
    EXPECT_EQ(TextOf(window->timeText), "closed");
}

}  // namespace
