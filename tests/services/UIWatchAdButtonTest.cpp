#include "services/UIWatchAdButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventBinding.h"
#include "engine/ui/Text.h"
#include "entities/buildings/EntityMarket.h"
#include "foundation/ExtensionsText.h"
#include "gui/GUIManager.h"
#include "screens/hud/SoaringText.h"
#include "screens/shop/UIBoosterShop.h"
#include "services/AdsVelmora.h"
#include "services/UIWatchAdStarsButton.h"
#include "tests/entities/FarmFixture.h"
#include "tests/support/DailyReward.h"
#include "tests/support/VideoAds.h"
#include "world/views/ModeSwitcher.h"

namespace {

// A video button over the main scene's player, bank and soaring text, with its four looks and what it reported.
class UIWatchAdButtonTest : public FarmFixture {
protected:
    UIWatchAdButtonTest() : FarmFixture(Town::Main) {
        testsupport::ResetVideoAds();
        object = engine::Object::Create("Video button");
        // Kept inactive until Make has set the button's fields, so whatever the button runs on
        // activation finds its modes and price text in place.
        object->SetActive(false);
        modes = object->AddComponent<ModeSwitcher>();
        modes->ModeObjects.resize(4);
        price = engine::Object::Create("Price", object)->AddComponent<engine::Text>();
        button = Make<UIWatchAdButton>();
    }
    ~UIWatchAdButtonTest() override { testsupport::ResetVideoAds(); }
    template <class B>
    B* Make() {
        B* made = object->AddComponent<B>();
        made->actionID = AdTag("x2collect");
        made->modes = modes;
        made->priceText = price;
        // Both listeners append to one list, so comparing it whole shows which event fired and
        // also that it fired just once.
        made->onActivate.AddListener([this] { heard.push_back("activate"); });
        made->onFail.AddListener([this] { heard.push_back("fail"); });
        object->SetActive(true);
        return made;
    }
    void Gems(double count) {
        // Sets the balance instead of adding to it: with 40 gems left from an earlier case,
        // Gems(10) gives 10, not 50.
        OwnItems().RemoveItem(kGem, Owned(kGem), nullptr, DisplayType::Hidden);
        OwnItems().AddItem(kGem, count, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    }
    static bool BankOpen() { return GUIManager::IsWindowOpened<UIBoosterShop>(); }

    engine::Object* object = nullptr;
    ModeSwitcher* modes = nullptr;
    engine::Text* price = nullptr;
    UIWatchAdButton* button = nullptr;
    std::vector<std::string> heard;
    // The town's daily window would open two seconds in and hold the bank back.
    testsupport::DailyTakenOnOpen dailyTaken;
};

TEST_F(UIWatchAdButtonTest, AReadyVideoRewardsAWatchAndReportsASkipWithTheSkippedText) {
    AdsVelmora::videoReady = true;
    Gems(50);
    button->Init(10);
    button->Activate();
    ASSERT_EQ(AdsVelmora::Requests().size(), 1u);
    EXPECT_EQ(AdsVelmora::Requests().front().tag, "x2collect");
    EXPECT_TRUE(heard.empty()) << "nothing before the video answers";
    AdsVelmora::FinishVideo(true);
    EXPECT_EQ(heard, std::vector<std::string>{"activate"});
    EXPECT_EQ(Owned(kGem), 50) << "a watched video costs no gems";

    // Cleared so that the second watch is judged alone; the button asks again without another
    // Init.
    heard.clear();
    button->Activate();
    AdsVelmora::FinishVideo(false);
    EXPECT_EQ(heard, std::vector<std::string>{"fail"});
    EXPECT_EQ(SoaringText::instance()->CurrentText(), ExtensionsText::Localize("ads_skipped"));
    EXPECT_FALSE(BankOpen());
}

// Without a video the reward costs the skip price in gems; too few open the bank.
TEST_F(UIWatchAdButtonTest, WithoutAVideoTheGemsPayOrTheBankOpens) {
    struct Case {
        double gems, price;
        std::vector<std::string> heard;
        double gemsAfter;
        bool bank;
    };
    // At a price of 10, 50 gems leave 40 and 10 are just enough; 9 are one short, so none are
    // taken and the bank opens. A price of 0 succeeds even with no gems.
    const Case cases[] = {
        {50, 10, {"activate"}, 40, false},
        {10, 10, {"activate"}, 0, false},
        {9, 10, {"fail"}, 9, true},
        {0, 0, {"activate"}, 0, false},
    };
    for (const Case& c : cases) {
        // The third case leaves the bank open while the fourth expects it shut, so each round
        // starts by closing the windows.
        GUIManager::CloseAllWindows(true);
        Frames(30);
        Gems(c.gems);
        heard.clear();
        button->Init(c.price);
        button->Activate();
        EXPECT_TRUE(AdsVelmora::Requests().empty());
        EXPECT_EQ(heard, c.heard) << c.gems << " gems for " << c.price;
        EXPECT_EQ(Owned(kGem), c.gemsAfter) << c.gems << " gems for " << c.price;
        EXPECT_EQ(BankOpen(), c.bank) << c.gems << " gems for " << c.price;
    }
}

TEST_F(UIWatchAdButtonTest, TheLookFollowsTheNetworkTheVideoAndThePrice) {
    button->Init(12);
    EXPECT_EQ(modes->Mode(), UIWatchAdButton::GemSkip);
    EXPECT_EQ(price->GetText(), "12");
    button->Init(0);
    EXPECT_EQ(price->GetText(), ExtensionsText::Localize("free"));
    AdsVelmora::videoReady = true;
    // Setting the flag alone tells the button nothing; raising the event makes it choose its look
    // again, with no Refresh from the test.
    Extensions::Execute(AdsVelmora::OnVideoReady);
    EXPECT_EQ(modes->Mode(), UIWatchAdButton::Video);
    // No event is raised for this flag, hence the Refresh. The video is still ready, so the
    // missing network takes precedence over it.
    AdsVelmora::networkAvailable = false;
    button->Refresh();
    EXPECT_EQ(modes->Mode(), UIWatchAdButton::NoNetwork);
    AdsVelmora::networkAvailable = true;
    AdsVelmora::videoReady = false;
    // A negative price rules out paying with gems, unlike 0, which means free; with no video
    // either, nothing is left to offer.
    button->Init(-1);
    EXPECT_EQ(modes->Mode(), UIWatchAdButton::NotAvailable);
}

// Content binds the events as it binds a click; the bindings run before what code added.
TEST_F(UIWatchAdButtonTest, AuthoredBindingsRunOnTheEvents) {
    engine::Object* reward = engine::Object::Create("Reward");
    const engine::OperationArgument off = engine::OperationArgument::Bool(false);
    button->onActivate.AddBinding(engine::EventBinding::Make(reward, "SetActive", &off));
    // Five gems at a price of 5 settle the press at once, so the binding and the listener have
    // both run when Activate returns.
    Gems(5);
    button->Init(5);
    button->Activate();
    EXPECT_FALSE(reward->ActiveSelf());
    EXPECT_EQ(heard, std::vector<std::string>{"activate"});
}

TEST_F(UIWatchAdButtonTest, TheStarsButtonAsksOnlyWhileTheMarketHoldsCandies) {
    // The fixture's plain button makes way for the stars one on the same object; the button field
    // must not be used after this.
    engine::DestroyNow(button);
    auto* stars = Make<UIWatchAdStarsButton>();
    EntityMarket* market = EntityMarket::Instance();
    ASSERT_NE(market, nullptr);
    AdsVelmora::videoReady = true;
    market->currencyGainedStored = 0;
    stars->Activate();
    EXPECT_FALSE(UIWatchAdStarsButton::VideoStarted);
    EXPECT_TRUE(AdsVelmora::Requests().empty());
    market->currencyGainedStored = 30;
    stars->Activate();
    EXPECT_TRUE(UIWatchAdStarsButton::VideoStarted);
    EXPECT_EQ(AdsVelmora::Requests().size(), 1u);
    market->currencyGainedStored = 0;
}

}  // namespace
