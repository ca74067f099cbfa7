#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoilerOverlayFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameStages.h"
#include "engine/ui/Text.h"
#include "player/Item.h"
#include "screens/hud/ItemDropInterface.h"
#include "screens/shop/UISuperOfferInterface.h"
#include "scripting/CBQuestManager.h"
#include "services/UIWatchAdButton.h"
#include "tests/support/MapTap.h"
#include "tests/support/VideoAds.h"

namespace {

// The boiler game played on the sample town through the pointer, as a player would: the boiler building, the
// gem skip, taps on the farm with the bubble, the success screen and the multiplier popup.
class BoilerTownTest : public BoilerOverlayFixture {
protected:
    BoilerTownTest() {
        engine::Input::Reset();
        engine::FrameStages::Install(world.Runtime());
        testsupport::ResetVideoAds();
    }
    ~BoilerTownTest() override { engine::Input::Reset(); }

    void TapOnMap(EntityBase* entity) {
        testsupport::TapOnMap(entity, [this](int count) { Frames(count); });
    }
    void Back() {
        testsupport::PressBack([this](int count) { Frames(count); });
    }
    static UIBoiler& Boiler() { return *UIBoiler::Window(); }
    static EntityBase* BoilerBuilding() {
        return testsupport::TownWorld::Town().GetEntity(Boiler().boilerEntity.Get());
    }
    static double Gems() { return Player::Current()->Items->ItemCount(Item::GemID()); }
    // Every seeded farm has finished its first cycle and waits with its coins.
    void FarmsWaitWithCoins(const std::vector<EntityFarm*>& farms) {
        for (int frame = 0; frame < 5000; ++frame) {
            bool all = true;
            for (EntityFarm* farm : farms)
                all = all && farm->CoinsStored > 0.0 && !farm->IsActive();
            if (all) return;
            Frames(1);
        }
        FAIL() << "the farms did not finish a cycle";
    }
    // The start look from a tap on the boiler, then the gem skip; true when the overlay is open.
    bool StartGame() {
        TapOnMap(BoilerBuilding());
        EXPECT_TRUE(Boiler().IsOpened());
        EXPECT_EQ(Boiler().currentMode, UIBoiler::Mode::BoilderStart);
        Boiler().videoButton->Activate();
        Frames(2);
        return Overlay().IsOpened();
    }
};

TEST_F(BoilerTownTest, AGameFromTheBoilerToTheMultiplierPopupAndASecondGame) {
    const std::vector<EntityFarm*> farms = Producing(3);
    FarmsWaitWithCoins(farms);
    Frames(200);
    ASSERT_NE(BoilerBuilding(), nullptr);

    // 1, 2: the start look, and the gem skip begins the quest, which opens the overlay.
    const double gems = Gems();
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(Gems(), gems - Boiler().boilerSkipPrice);
    EXPECT_FALSE(Boiler().IsOpened());
    EXPECT_TRUE(Player::Current()->Quests->IsComplete(Boiler().boilerQuest.Get()));

    // The start look's dim background fades out before the town takes taps again.
    Frames(30);
    // 3: taps on the bubble's farm pass the marks at 0.3 and 0.6, not the one at 0.9: 12 hits of 18.0003.
    for (int hit = 1; hit < 12; ++hit) {
        EntityFarm* bubble = Overlay().tempFarm.Get();
        ASSERT_NE(bubble, nullptr);
        TapOnMap(bubble);
        ASSERT_NE(Overlay().tempFarm.Get(), bubble) << "hit " << hit << " missed";
    }
    Frames(40);
    EXPECT_EQ(Overlay().currenrMult, 2);
    EXPECT_EQ(Overlay().badgeText->GetText(), "x2");
    std::vector<double> before;
    for (EntityFarm* farm : farms)
        before.push_back(farm->CoinsStored);

    // 4: after 20 s the success screen counts the gems up.
    for (int frame = 0; frame < 1100 && Overlay().IsOpened(); ++frame)
        Frames(1);
    ASSERT_FALSE(Overlay().IsOpened());
    ASSERT_TRUE(Boiler().IsOpened());
    EXPECT_EQ(Boiler().currentMode, UIBoiler::Mode::BoilderSuccess);
    for (size_t i = 0; i < farms.size(); ++i)
        EXPECT_DOUBLE_EQ(farms[i]->CoinsStored, before[i] * 2) << "every farm's stored coins are multiplied";
    std::vector<std::string> counted{Boiler().gemText->GetText()};
    for (int frame = 0; frame < 150; ++frame) {
        Frames(1);
        if (counted.back() != Boiler().gemText->GetText()) counted.push_back(Boiler().gemText->GetText());
    }
    EXPECT_GT(counted.size(), 2u) << "the gems count up";
    EXPECT_EQ(counted.back(), "5");
    EXPECT_EQ(Gems(), gems - Boiler().boilerSkipPrice + 5);

    // 5: closing it shows the multiplier in the popup.
    Back();
    EXPECT_FALSE(Boiler().IsOpened());
    ItemDropInterface* popup = ItemDropInterface::instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->queue.size(), 1u);
    // The special offer opens by itself as the town comes back; the popup waits for it, and a press of the back key
    // puts it away.
    for (int frame = 0; frame < 100 && !popup->IsOpened(); ++frame) {
        if (UISuperOfferInterface* offer = GUIManager::GetWindow<UISuperOfferInterface>(); offer && offer->IsOpened())
            Back();
        Frames(1);
    }
    ASSERT_TRUE(popup->IsOpened());
    EXPECT_EQ(popup->text->GetText(), "2x");
    popup->CloseNow();
    Frames(20);

    // 6: a second game started the same way begins the quest again.
    EXPECT_TRUE(StartGame());
    EXPECT_EQ(Overlay().tempFarm.Get() != nullptr, true);
    EXPECT_TRUE(UIBoilerOverlay::IsCouldronMode);
}

}  // namespace
