#include <gtest/gtest.h>

#include "entities/farms/EntityFarmSettings.h"
#include "foundation/Clocks.h"
#include "tests/sdl/MainSceneShot.h"
#include "tests/support/DailyReward.h"

namespace {

// The starting town in the rain: the streaks fall over it and the HUD's rain panel shows the multiplier and the
// hours left.
class GoldenRainTest : public MainSceneShot {
protected:
    testsupport::DailyTakenOnOpen dailyTaken;
};

TEST_F(GoldenRainTest, TheTownInTheRainWithThePanel) {
    Settle(10);
    EntityFarmSettings::BonusApply("bRain", 1.0f, 2.0f, 0.0f, Clocks::Time2QuickTime(Clocks::time + 4 * 3600));
    // The streaks are a quarter into their fall.
    Settle(7);
    ExpectPicture(TOWN_FIXTURES_DIR "/render/golden_rain.png", "golden_rain");
}

}  // namespace
