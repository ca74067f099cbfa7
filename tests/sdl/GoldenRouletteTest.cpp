#include <gtest/gtest.h>

#include "engine/time/Random.h"
#include "player/RouletteSettings.h"
#include "screens/daily/UIDailyBonus.h"
#include "screens/roulette/UIRoulette.h"
#include "tests/sdl/MainSceneShot.h"

namespace {

// The roulette of the starting town at rest with a prize waiting: the gem prize under the pointer at the wheel's
// right, its icon and count below the wheel, the roll button reading "Take the prize", three chips, the ring of
// lights in its first chase.
using GoldenRouletteTest = MainSceneShot;

TEST_F(GoldenRouletteTest, TheWheelAtRestWithAPrizeWaiting) {
    engine::SeededRandom seeded(1);
    engine::RandomScope randomScope(seeded);
    RouletteSettings* settings = RouletteSettings::Instance();
    ASSERT_NE(settings, nullptr);
    settings->SetPendingReward(&settings->RouletteReward.at(2), RouletteSettings::Price());
    // The daily building's own opening would close the wheel; it is let pass first.
    auto* daily = GUIManager::GetWindow<UIDailyBonus>();
    for (int frame = 0; frame < 200 && daily && !daily->IsOpened(); ++frame)
        Frame();
    if (daily) daily->CloseNow();
    Settle(5);
    ASSERT_TRUE(GUIManager::GetWindow<UIRoulette>()->Open());
    Settle(60);
    ExpectPicture(TOWN_FIXTURES_DIR "/render/golden_roulette.png", "golden_roulette");
}

}  // namespace
