/*
 * Checks the HUD of the shipped main scene: that its references are wired, that a window can move
 * the top bar away and back, and that the booster badge follows the player's coins. The fixture
 * loads the main town and finds objects by scene path, so renaming one of them there breaks the
 * tests. A missing HUD leaves a null pointer, which the tests that use it assert on first.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "entities/farms/EntityFarmSettings.h"
#include "entities/farms/UpgradeCached.h"
#include "gui/GUIManager.h"
#include "gui/windows/SampleWindow.h"
#include "screens/hud/ItemDropInterface.h"
#include "screens/hud/SoaringText.h"
#include "screens/hud/UIMainInterface.h"
#include "screens/hud/UIMessageList.h"
#include "tests/entities/FarmFixture.h"

namespace {

// The HUD as the main scene carries it, over the shipped town.
class MainSceneHudTest : public FarmFixture {
protected:
    MainSceneHudTest() : FarmFixture(Town::Main) {
        engine::Object* root = runtime->Find("GUI/HUD");
        hud = root ? root->GetComponent<UIMainInterface>() : nullptr;
    }
    // Gives -1 for a missing object or rectangle. With the bar missing, the slide test would
    // compare -1 with 99 and fail instead of crashing.
    static float Y(const char* path) {
        engine::Object* object = engine::Runtime::Current().Find(path);
        auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
        return rect ? rect->AnchoredPosition().y : -1.0f;
    }

    UIMainInterface* hud = nullptr;
};

TEST_F(MainSceneHudTest, TheSceneCarriesEveryPieceOfTheHud) {
    ASSERT_NE(hud, nullptr);
    EXPECT_NE(hud->hideAnimation.Get(), nullptr);
    EXPECT_NE(hud->boosterIndicator.Get(), nullptr);
    EXPECT_NE(hud->lootboxIndicator.Get(), nullptr);
    EXPECT_FALSE(hud->lootBoxes.empty());
    ASSERT_NE(ItemDropInterface::instance(), nullptr);
    EXPECT_FLOAT_EQ(ItemDropInterface::instance()->time, 3.0f);
    ASSERT_NE(SoaringText::instance(), nullptr);
    EXPECT_FLOAT_EQ(SoaringText::instance()->delay, 1.0f);
    ASSERT_NE(UIMessageList::instance(), nullptr);
    EXPECT_NE(UIMessageList::instance()->Effect.Get(), nullptr);
}

// A window that hides the main interface slides the top bar out, and closing it brings the bar back.
TEST_F(MainSceneHudTest, AHideMainUiWindowSlidesTheHudOutAndBack) {
    const float shown = Y("GUI/HUD/Top bar");
    auto* window = GUIManager::GetWindow<HideMainUIWindow>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Open());
    Frames(25);
    EXPECT_GT(Y("GUI/HUD/Top bar"), shown + 100.0f) << "slid up off the screen";
    window->Close();
    Frames(25);
    EXPECT_FLOAT_EQ(Y("GUI/HUD/Top bar"), shown);
}

// The badge follows the first coin-priced upgrade on offer, on coin changes and loads only.
TEST_F(MainSceneHudTest, TheBoosterBadgeShowsWhenTheFirstCoinPricedUpgradeIsAffordable) {
    ASSERT_NE(hud, nullptr);
    SeededFarm();
    // Stays at -1 when no offer is priced in coins, which the assertion after the loop reports.
    double price = -1;
    // The first coin price in listed order wins, even if a later one is lower; empty offers are
    // passed over.
    for (const EntityFarmSettings::Offer& offer : rules->ListAvailableUpgrades(1))
        if (offer && offer->Price.id() == Item::CoinID()) {
            price = offer->Price.Count();
            break;
        }
    ASSERT_GT(price, 0) << "the sample farm offers a coin-priced upgrade";
    engine::Object* badge = hud->boosterIndicator.Get();
    PlayerItems& items = OwnItems();
    // Starting from no coins makes the next gain land exactly on the price. For a price of 50 the
    // badge is off at 0, on at 50 and off again at 49.
    items.RemoveItem(kCoin, Owned(kCoin), nullptr, DisplayType::Hidden);
    EXPECT_FALSE(badge->ActiveSelf());
    items.AddItem(kCoin, price, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    EXPECT_TRUE(badge->ActiveSelf());
    items.RemoveItem(kCoin, 1, nullptr, DisplayType::Hidden);
    EXPECT_FALSE(badge->ActiveSelf());

    // Forced on while the player is one coin short, so a gain that made the HUD look again would
    // turn it off and be noticed.
    badge->SetActive(true);
    items.AddItem(kApple, 1, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    EXPECT_TRUE(badge->ActiveSelf()) << "another item leaves it as it is";
    Extensions::Execute(Player::OnLoaded, Player::Current(), false);
    EXPECT_FALSE(badge->ActiveSelf()) << "a load looks again";
}

}  // namespace
