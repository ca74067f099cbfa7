#include <gtest/gtest.h>

#include "engine/time/Random.h"
#include "gui/GUIManager.h"
#include "screens/boiler/UIBoilerOverlay.h"
#include "tests/sdl/MainSceneShot.h"
#include "tests/support/DailyReward.h"

namespace {

// The boiler game over the starting town, its three farms producing: the timer, the bar past its first hits with
// the three marks, the income, the character and the box bubble over the farm to tap next.
class GoldenBoilerOverlayTest : public MainSceneShot {
protected:
    testsupport::DailyTakenOnOpen dailyTaken;
    engine::SeededRandom random{11};
    engine::RandomScope randomScope{random};
};

TEST_F(GoldenBoilerOverlayTest, TheGameHalfASecondAfterItsThirdHit) {
    OwnItems().AddItem(kCoin, 1e6);
    for (const auto& entity : Own().GetEntities()) {
        auto* farm = dynamic_cast<EntityFarm*>(entity.Get());
        if (!farm) continue;
        ASSERT_TRUE(farm->Buy());
        farm->SetRecipe(farm->ItemsProduced.front().Production);
        farm->AddIncome(250);
    }
    Settle(10);
    UIBoilerOverlay* overlay = GUIManager::GetWindow<UIBoilerOverlay>();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->Open());
    for (int hit = 0; hit < 2; ++hit) {
        Settle(5);
        ASSERT_NE(overlay->tempFarm.Get(), nullptr);
        overlay->tempFarm->CheckClickable(false);
    }
    Settle(25);
    ASSERT_TRUE(overlay->IsOpened());
    ExpectPicture(TOWN_FIXTURES_DIR "/render/golden_boiler_overlay.png", "golden_boiler_overlay");
    overlay->CloseNow();
}

}  // namespace
