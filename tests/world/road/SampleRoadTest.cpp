#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../entities/TownFixture.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "world/road/TheRoad.h"

namespace {

using engine::Vector2;
using Type = RoadPointType;

class SampleRoadTest : public TownFixture {};

// The starting town's road: an L along x at z = 7 from x = 2 to the turn at x = 7, then along z back to z = 2,
// with a pedestrian crossing at x = 4 and a railway crossing, which no stretch removal may take, at z = 4.
TEST_F(SampleRoadTest, TheStartingTownLaysItsAuthoredRoadDrawsItAndSavesNothingOfIt) {
    engine::LogCapture log;
    LoadMainScene();
    for (const engine::LogLine& line : log.Lines())
        EXPECT_EQ(line.text.find("road"), std::string::npos) << line.text;
    TheRoad* road = TheRoad::Instance();
    ASSERT_NE(road, nullptr);
    ASSERT_EQ(road->Points.Count(), 11u);
    const struct {
        Vector2 cell;
        Type type;
    } cells[] = {{{2, 7}, Type::Left},   {{3, 7}, Type::LineLR},       {{4, 7}, Type::CrossLR}, {{7, 7}, Type::TurnRT},
                 {{7, 6}, Type::LineUD}, {{7, 4}, Type::CrossRailway}, {{7, 2}, Type::Bottom}};
    for (const auto& c : cells) {
        const auto point = road->FindPoint(c.cell);
        ASSERT_NE(point, nullptr) << c.cell.x << ", " << c.cell.y;
        EXPECT_EQ(point->Type, c.type) << c.cell.x << ", " << c.cell.y;
    }
    EXPECT_TRUE(road->FindPoint({4, 7})->IsCross);
    EXPECT_TRUE(road->GetLine(road->FindPoint({7, 4})).empty());
    EXPECT_EQ(road->EndPoints().size(), 2u);
    EXPECT_EQ(road->Settings.size(), 23u);
    for (const RoadPointSettings& setting : road->Settings)
        EXPECT_NE(setting.sprite, nullptr) << setting.Name;

    const auto* filter = road->GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_EQ(filter->SharedMesh(), road->_mesh);
    EXPECT_EQ(road->_mesh->Vertices().size(), 44u);
    const auto* renderer = road->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->SharedMaterial(), nullptr);
    EXPECT_NE(renderer->SharedMaterial()->MainTexture(), nullptr);

    ASSERT_TRUE(Player::Current()->Save(true));
    for (const auto& [key, text] : Player::param)
        EXPECT_EQ(text.find("roadPoints"), std::string::npos) << key;
}

}  // namespace
