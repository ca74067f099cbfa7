#include <gtest/gtest.h>

#include <string>

#include "../entities/TownFixture.h"
#include "engine/core/Object.h"
#include "engine/display/Screen.h"
#include "engine/platform/FrameStages.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "tests/support/GoldenPicture.h"
#include "world/road/TheRoad.h"

namespace {

constexpr int kWidth = 360, kHeight = 640;

// The starting town's road alone, through the town's own camera at half the phone's size: the straight along x
// with its pedestrian crossing, the turn, and the straight along z with its railway crossing.
class GoldenRoadTest : public TownFixture {
protected:
    GoldenRoadTest() { engine::Screen::SetSize(kWidth, kHeight); }
    ~GoldenRoadTest() override {
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }

    engine::SceneDrawer drawer;
    engine::DrawList list;
};

TEST_F(GoldenRoadTest, TheSampleRoadWithItsTurnItsCrossingAndItsRailwayCrossing) {
    LoadMainScene();
    ASSERT_NE(TheRoad::Instance(), nullptr);
    for (engine::Object* root : runtime->Roots())
        if (root->Name() != "Main Camera" && root->Name() != "Town Road") root->SetActive(false);
    engine::FrameStages::Install(*runtime, &drawer, &list);
    Frames(2);
    ExpectMatchesGolden(ShootOffscreen(list, kWidth, kHeight), TOWN_FIXTURES_DIR "/render/golden_road.png",
                        "golden_road");
}

}  // namespace
