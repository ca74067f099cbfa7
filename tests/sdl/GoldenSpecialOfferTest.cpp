#include <gtest/gtest.h>

#include "gui/GUIManager.h"
#include "player/SpecialOffers.h"
#include "screens/shop/UISuperOfferInterface.h"
#include "tests/sdl/MainSceneShot.h"
#include "tests/support/DailyReward.h"

namespace {

// The special-offer window over the starting town for the pack that raises the town's income, at level 2 of its
// upgrade: the base pack's price struck through beside the offer's, the coins it holds, the multiplier of its
// look and the hour it runs.
class GoldenSpecialOfferTest : public MainSceneShot {
protected:
    GoldenSpecialOfferTest() { ResetOffers(); }
    ~GoldenSpecialOfferTest() override { ResetOffers(); }
    static void ResetOffers() {
        SpecialOffers::Offer.reset();
        SpecialOffers::Timeout = -1;
    }

    testsupport::DailyTakenOnOpen dailyTaken;
};

TEST_F(GoldenSpecialOfferTest, TheIncomePackAtLevelTwoWithItsPricesContentsMultiplierAndTime) {
    Settle(10);
    SpecialOffers* offers = SpecialOffers::instance();
    ASSERT_NE(offers, nullptr);
    offers->Offers.front().MainTag = "town_income_pack";
    EntityFarmSettings::SetUpgradeLevel("town_income", 2);
    offers->TakeOffer();
    ASSERT_TRUE(SpecialOffers::IsActive());
    UISuperOfferInterface* window = GUIManager::GetWindow<UISuperOfferInterface>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsOpened());
    Settle(60);
    ExpectPicture(TOWN_FIXTURES_DIR "/render/golden_special_offer.png", "golden_special_offer");
}

}  // namespace
