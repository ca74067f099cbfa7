/*
 * Checks a road kept as a table of grid cells, from placing the cells through to mesh and save
 * text. MakeRoad sets the origin and cell size, cells go into the table under text addresses,
 * ReCalPointTypes works out types from neighbours, and ReBuild turns cells and types into quads.
 * Cell positions are offsets from the origin in world units, not indices, so at size 2 neighbours
 * along an axis lie 2 apart. A load fills the same table from JSON, with the authored InitPoints
 * behind it. The log gathers messages until a test clears it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RoadFixture.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Texture.h"
#include "foundation/JsonArray.h"
#include "foundation/JsonObject.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Type = RoadPointType;

class CellRoadTest : public RoadFixture {};

// Compared letter for letter with the log. The refused element follows: a plain value as its text,
// an array or object by its kind.
const std::string kShortLine = "Error when deserializting the road. Point doesn't have 3 values: ";

// A road test of its own kind: the base road with no tags of its own, which records the cells it is asked to tag.
class PlainRoad : public RoadBase {
public:
    // Holds the cells in the order of the SetTags calls, so a repeated or reordered call shows.
    std::vector<Vector2> tagged;

    engine::Routine Delete() override { co_return; }
    void SetTags(RoadPoint& point) override { tagged.push_back(point.Point); }
    int32_t GetPrice() override { return 0; }
    void CheckCross(RoadPoint&) override {}
    void RefreshFlags() override {}
    void EditModeOn() override {}
    void EditModeOff() override {}
};

TEST_F(CellRoadTest, SnappingAddressesAndTypesAsOneTable) {
    struct Snap {
        // The expected cell is an offset from the origin. With size 2 and origin 1, the world
        // position 4 lies halfway between the centres 3 and 5; the one nearer to k = 0 wins, and
        // the result is 3 - 1 = 2.
        float size, origin, world, cell;
    };
    // The centres lie at origin + k * size; the search from k = 0 outward stops at the first within half a cell.
    const Snap snaps[] = {
        {1, 0, 2.6f, 3},
        {1, 0, 2.5f, 2},
        {1, 0, 3, 3},
        {1, 0, -2.5f, -2},
        {1, 0, -2.6f, -3},
        {2, 1, 4, 2},
        {2, 1, 2, 0},
        {0.5f, 0, 0.3f, 0.5f},
        {1, 5, 5.4f, 0},
        {1, 5, 4.5f, 0},
        {0.25f, 0, 0.25f, 0.2f},  // an exact multiple keeps its value, rounded to a tenth with halves to even
        {0.25f, 0, 0.75f, 0.8f},
        {1, 0, 1e9f, 1e9f},
    };
    for (const Snap& s : snaps) {
        TheRoad* road = MakeRoad({s.origin, 0, s.origin}, s.size, s.size);
        const auto cell = road->Snap({s.world, 0, s.world});
        ASSERT_TRUE(cell) << s.size << " " << s.origin << " " << s.world;
        EXPECT_FLOAT_EQ(cell->x, s.cell) << "size " << s.size << ", origin " << s.origin << ", world " << s.world;
        EXPECT_FLOAT_EQ(cell->y, s.cell) << "size " << s.size << ", origin " << s.origin << ", world " << s.world;
    }

    struct Address {
        Vector2 point;
        const char* address;
    };
    // Fractions are cut towards zero, so -0.5 gives 0 without a sign, and {2.9, -0.5} and {2.1,
    // 0.4} share one address. Huge values stop at 9.2e18 either way, which a signed 64-bit integer
    // still holds.
    const Address addresses[] = {
        {{3.7f, -2.2f}, "3_-2"}, {{2.9f, -0.5f}, "2_0"}, {{2.1f, 0.4f}, "2_0"},
        {{-0.5f, 0}, "0_0"},     {{-7, 12}, "-7_12"},    {{1e30f, -1e30f}, "9200000000000000000_-9200000000000000000"}};
    for (const Address& a : addresses)
        EXPECT_EQ(RoadBase::PointAddress(a.point), a.address) << a.point.x << ", " << a.point.y;

    struct Layout {
        std::vector<Vector2> cells;  // the first is the one looked at
        bool cross = false;
        Type authored = Type::None;
        Type typed;
    };
    // A neighbour at +x sets L, at -x R, at -y T and at +y B. Neighbours at {1, 0} and {0, -1} of
    // the cell {0, 0} therefore give TurnLT. An authored CrossRailway stays, with four neighbours
    // as with none.
    const Layout layouts[] = {
        {{{0, 0}}, false, Type::None, Type::None},
        {{{0, 0}, {1, 0}}, false, Type::None, Type::Left},
        {{{0, 0}, {-1, 0}}, false, Type::None, Type::Right},
        {{{0, 0}, {0, -1}}, false, Type::None, Type::Top},
        {{{0, 0}, {0, 1}}, false, Type::None, Type::Bottom},
        {{{0, 0}, {1, 0}, {-1, 0}}, false, Type::None, Type::LineLR},
        {{{0, 0}, {1, 0}, {0, -1}}, false, Type::None, Type::TurnLT},
        {{{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}, false, Type::None, Type::Cross4},
        {{{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}, false, Type::CrossRailway, Type::CrossRailway},
        {{{0, 0}}, false, Type::CrossRailway, Type::CrossRailway},
        // The town road's crossings: only x neighbours, none, only z neighbours; a turn keeps its mask.
        {{{0, 0}, {1, 0}, {-1, 0}}, true, Type::None, Type::CrossLR},
        {{{0, 0}}, true, Type::None, Type::CrossLR},
        {{{0, 0}, {1, 0}}, true, Type::None, Type::CrossLR},
        {{{0, 0}, {0, 1}, {0, -1}}, true, Type::None, Type::CrossTB},
        {{{0, 0}, {0, 1}}, true, Type::None, Type::CrossTB},
        {{{0, 0}, {1, 0}, {0, -1}}, true, Type::None, Type::TurnLT},
        {{{0, 0}, {1, 0}, {0, 1}, {0, -1}}, true, Type::None, Type::CrossLTB},
    };
    for (size_t i = 0; i < std::size(layouts); ++i) {
        const Layout& l = layouts[i];
        TheRoad* road = MakeRoad();
        for (Vector2 cell : l.cells)
            road->AddPoint(std::make_shared<RoadPoint>(cell, road));
        const auto first = At(*road, l.cells[0]);
        // Both are set before the recalculation, which depends on the crossing flag and keeps an
        // authored railway crossing.
        first->IsCross = l.cross;
        first->Type = l.authored;
        road->ReCalPointTypes();
        EXPECT_EQ(first->Type, l.typed) << "layout " << i;
    }
}

TEST_F(CellRoadTest, TheBaseRoadTypesACrossingByItsNeighboursAndConfirmsByTaggingEveryCell) {
    auto* road = engine::Object::Create("plain")->AddComponent<PlainRoad>();
    road->Init(std::vector<Vector2>{{0, 0}, {1, 0}, {-1, 0}});
    // On the town road this layout gives CrossLR; the base lets the flag pass and stays with what
    // the neighbours say, LineLR.
    road->FindPoint({0, 0})->IsCross = true;
    road->UnconfirmedPoints.push_back(road->FindPoint({1, 0}));
    road->ReCalPointTypes();
    EXPECT_EQ(road->FindPoint({0, 0})->Type, Type::LineLR);

    // Just {1, 0} is unconfirmed, yet the base tags the whole table in its order and empties the
    // list.
    road->ConfirmChanges(false);
    EXPECT_EQ(road->tagged, (std::vector<Vector2>{{0, 0}, {1, 0}, {-1, 0}}));
    EXPECT_TRUE(road->UnconfirmedPoints.empty());

    // The base clears a cell's nodes to open ground.
    RoadPoint cell({5, 5}, road);
    cell.nodes = {std::make_shared<GraphNode>(), std::make_shared<GraphNode>()};
    cell.nodes[0]->SetTag(2);
    cell.nodes[1]->flags = 1;
    cell.nodes[1]->SetTag(4);
    road->DeleteTags(cell);
    EXPECT_EQ(cell.nodes[0]->Tag(), 0u);
    EXPECT_EQ(cell.nodes[1]->flags, 1u);
}

TEST_F(CellRoadTest, AddressesReplaceAndTheTableKeepsItsOrder) {
    TheRoad* road = MakeRoad();
    auto a = std::make_shared<RoadPoint>(Vector2(2.9f, -0.5f), road);
    auto b = std::make_shared<RoadPoint>(Vector2(5, 5), road);
    auto c = std::make_shared<RoadPoint>(Vector2(2.1f, 0.4f), road);
    road->AddPoint(a);
    road->AddPoint(b);
    road->AddPoint(nullptr);
    road->AddPoint(c);
    ASSERT_EQ(road->Points.Count(), 2u);
    EXPECT_EQ(road->Points.Values()[0], c) << "the same address is replaced in its place";
    EXPECT_TRUE(road->HavePoint({2.5f, 0.9f}));
    // Removal goes by the address, so {2, 0} finds nothing afterwards, although c was stored at
    // {2.1, 0.4}.
    road->RemovePoint(*c);
    EXPECT_FALSE(road->HavePoint({2, 0}));
    EXPECT_EQ(road->Points.Values(), (RoadPointList{b}));

    // Init starts the table anew: b is gone, the null is skipped, and a and c again share one
    // entry.
    road->Init(RoadPointList{a, nullptr, c});
    EXPECT_EQ(road->Points.Count(), 1u);
    road->Init(RoadPointList{});
    EXPECT_EQ(road->Points.Count(), 0u);
}

TEST_F(CellRoadTest, CellsKnowTheirPlaceInTheWorldAndTheNearestFirstOrder) {
    TheRoad* road = MakeRoad({10, 3, -4}, 2, 1);
    const auto cells = Lay(*road, {{0, 0}, {4, 1}, {-2, 0}, {2, 0}, {0, -3}});
    const auto& cell = cells[1];
    // The origin is added on x and z: 10 + 4 = 14 and -4 + 1 = -3. Its height of 3 is not used;
    // the 3D position lies at height 0.
    EXPECT_EQ(cell->PointToWorld(), Vector2(14, -3));
    EXPECT_EQ(cell->PointToWorld3D(), Vector3(14, 0, -3));
    // The rectangle starts half a cell before the centre: 4 - 1 = 3 and 1 - 0.5 = 0.5, with the
    // cell's own width and depth.
    EXPECT_EQ(cell->GetPointRect(), engine::Rect(3, 0.5f, 2, 1));
    EXPECT_EQ(cell->GetPointWorldRect(), engine::Rect(13, -3.5f, 2, 1));
    // The way back takes the origin off and ignores the height 7: 16 - 10 = 6 and -5 + 4 = -1.
    // This cell is therefore the farthest in the sort below.
    cell->SetPointToWorld3D({16, 7, -5});
    EXPECT_EQ(cell->Point, Vector2(6, -1));
    // Without a road there is no origin to add, and the result is zero instead of the cell's own
    // position.
    EXPECT_EQ(RoadPoint({1, 1}, nullptr).PointToWorld3D(), Vector3::Zero());

    // A world position finds the stored cell whose centre it snaps to.
    EXPECT_EQ(road->GetRoadPoint({12.4f, 0, -4.3f}), cells[3]);
    // The position snaps to a place on the grid, but the table has no cell there.
    EXPECT_EQ(road->GetRoadPoint({30, 0, 30}), nullptr);
    // 8.6 lies 1.4 from the centre 10 but 0.6 from 8, hence -2 on x; -3.6 is within half a cell of
    // -4, hence 0 on z.
    const auto made = RoadPoint::FromWorld({8.6f, 0, -3.6f}, road);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Point, Vector2(-2, 0));
    EXPECT_EQ(made->Road.Get(), road);

    // Equal distances keep the table's order.
    const RoadPointList sorted = road->GetSortedByDistancePoints(*cells[0]);
    // The asked cell comes first at distance 0, then come 2, 2, 3 and about 6.1.
    EXPECT_EQ(sorted, (RoadPointList{cells[0], cells[2], cells[3], cells[4], cells[1]}));
    EXPECT_TRUE(road->HaveNeiberhoods(*cells[0]));
    EXPECT_FALSE(road->HaveNeiberhoods(*cells[4]));
}

TEST_F(CellRoadTest, AStretchStopsBeforeASideBranchAndAtAProtectedCell) {
    TheRoad* road = MakeRoad();
    // Along x from 0 to 5 with a branch off 4 and 1 protected; a column at x = 10 with a branch off its top.
    Lay(*road, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {4, 1}, {10, 0}, {10, 1}, {10, 2}, {11, 2}, {10, -1}});
    At(*road, {1, 0})->NotDeleted = true;
    auto line = [&](Vector2 cell) {
        std::vector<Vector2> points;
        for (const auto& point : road->GetLine(At(*road, cell)))
            points.push_back(point->Point);
        return points;
    };
    // To the right the walk stops before 4, where the branch to {4, 1} leaves; to the left it
    // stops before the protected 1.
    EXPECT_EQ(line({2, 0}), (std::vector<Vector2>{{2, 0}, {3, 0}}));
    EXPECT_EQ(line({1, 0}), std::vector<Vector2>{}) << "a protected cell has no stretch";
    EXPECT_EQ(line({0, 0}), (std::vector<Vector2>{{0, 0}}));
    EXPECT_EQ(line({5, 0}), (std::vector<Vector2>{{5, 0}}));
    // {10, 2} is left out, because its neighbour {11, 2} lies to the side of the column.
    EXPECT_EQ(line({10, 0}), (std::vector<Vector2>{{10, 0}, {10, 1}, {10, -1}})) << "up first, then down";
    EXPECT_EQ(line({10, 2}), (std::vector<Vector2>{{10, 2}, {11, 2}})) << "a turn's stretch runs along x";
    EXPECT_TRUE(road->GetLine(nullptr).empty());
}

// The corner order of the rows: which of the sprite's corners c0 (min, min), c1 (max, min), c2 (max, max),
// c3 (min, max) each of the cell's four vertices takes.
TEST_F(CellRoadTest, TheTextureCornersOfEveryTurnAndMirror) {
    auto texture = std::make_shared<engine::Texture>("sheet", engine::Image(64, 32));
    auto sprite = std::make_shared<engine::Sprite>("tile", texture, engine::Rect(32, 0, 32, 32));
    // The corners lie half a texel inside the sprite's pixels 32 to 64, so that filtering at the
    // edge does not mix in the neighbouring part of the sheet.
    const std::array<Vector2, 4> c = {Vector2(32.5f / 64, 0.5f / 32), Vector2(63.5f / 64, 0.5f / 32),
                                      Vector2(63.5f / 64, 31.5f / 32), Vector2(32.5f / 64, 31.5f / 32)};
    struct Row {
        bool right, left, flipX, flipY;
        std::array<int, 4> corners;
    };
    // The turn comes first and the mirrors then swap vertices. Turning right gives {3, 0, 1, 2};
    // flipX swaps vertex 0 with 1 and 2 with 3, which makes {0, 3, 2, 1}; flipY swaps 0 with 3 and
    // 1 with 2. Mirroring before the turn would give different rows.
    const Row rows[] = {
        {false, false, false, false, {0, 1, 2, 3}},
        {false, false, true, false, {1, 0, 3, 2}},
        {false, false, false, true, {3, 2, 1, 0}},
        {false, false, true, true, {2, 3, 0, 1}},
        {true, false, false, false, {3, 0, 1, 2}},
        {true, false, true, false, {0, 3, 2, 1}},
        {true, false, false, true, {2, 1, 0, 3}},
        {true, false, true, true, {1, 2, 3, 0}},
        {false, true, false, false, {1, 2, 3, 0}},
        {false, true, true, false, {2, 1, 0, 3}},
        {false, true, false, true, {0, 3, 2, 1}},
        {false, true, true, true, {3, 0, 1, 2}},
        // Turning right wins over turning left.
        {true, true, false, false, {3, 0, 1, 2}},
        {true, true, true, false, {0, 3, 2, 1}},
        {true, true, false, true, {2, 1, 0, 3}},
        {true, true, true, true, {1, 2, 3, 0}},
    };
    for (const Row& row : rows) {
        RoadPointSettings setting;
        setting.sprite = sprite;
        setting.rotateRight = row.right, setting.rotateLeft = row.left;
        setting.flipX = row.flipX, setting.flipY = row.flipY;
        const auto uv = RoadBase::CellUVs(&setting);
        for (int v = 0; v < 4; ++v) {
            EXPECT_FLOAT_EQ(uv[v].x, c[row.corners[v]].x) << row.right << row.left << row.flipX << row.flipY << v;
            EXPECT_FLOAT_EQ(uv[v].y, c[row.corners[v]].y) << row.right << row.left << row.flipX << row.flipY << v;
        }
    }
    EXPECT_EQ(RoadBase::CellUVs(nullptr), (std::array<Vector2, 4>{}));

    // A tightly packed sprite maps the box around its outline.
    auto tight = std::make_shared<engine::Sprite>("tight", texture, engine::Rect(0, 0, 32, 32));
    // The outline is a triangle in fractions of the texture. Its box runs from 0.125 to 0.375 in x
    // and from 0.25 to 0.75 in y, and the half texel is taken off inside that box too.
    tight->SetOutline({{0.125f, 0.25f}, {0.375f, 0.5f}, {0.25f, 0.75f}}, {0, 1, 2});
    RoadPointSettings packed;
    packed.sprite = tight;
    const auto uv = RoadBase::CellUVs(&packed);
    EXPECT_FLOAT_EQ(uv[0].x, 0.125f + 0.5f / 64);
    EXPECT_FLOAT_EQ(uv[0].y, 0.25f + 0.5f / 32);
    EXPECT_FLOAT_EQ(uv[2].x, 0.375f - 0.5f / 64);
    EXPECT_FLOAT_EQ(uv[2].y, 0.75f - 0.5f / 32);
}

TEST_F(CellRoadTest, TheMeshHasAQuadPerCellInTheTablesOrderWithEachTypesLook) {
    auto texture = std::make_shared<engine::Texture>("sheet", engine::Image(64, 32));
    TheRoad* road = MakeRoad({3, 0, 3}, 2, 1);
    RoadPointSettings straight, end;
    straight.Type = Type::LineLR;
    straight.sprite = std::make_shared<engine::Sprite>("straight", texture, engine::Rect(0, 0, 32, 32));
    end.Type = Type::Left;
    end.sprite = std::make_shared<engine::Sprite>("end", texture, engine::Rect(32, 0, 32, 32));
    end.rotateRight = true;
    // The order matters, because a type without a setting takes the first entry. The cell at +x
    // has its neighbour at -x, which makes it a Right, and no setting here is for that type.
    const std::vector<RoadPointSettings> settings = {end, straight};
    Lay(*road, {{0, 0}, {2, 0}, {-2, 0}});
    road->ReBuild(true, &settings);

    auto* filter = road->GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    const auto mesh = filter->SharedMesh();
    ASSERT_EQ(mesh, road->_mesh);
    ASSERT_EQ(mesh->Vertices().size(), 12u);
    // The second quad is the cell {2, 0}, 2 wide and 1 deep: x from 1 to 3, z from -0.5 to 0.5.
    // Vertices are relative to the road, so the origin's 3 does not show in them.
    EXPECT_EQ(mesh->Vertices()[4], Vector3(1, 0, -0.5f));
    EXPECT_EQ(mesh->Vertices()[5], Vector3(3, 0, -0.5f));
    EXPECT_EQ(mesh->Vertices()[6], Vector3(3, 0, 0.5f));
    EXPECT_EQ(mesh->Vertices()[7], Vector3(1, 0, 0.5f));
    // Each quad repeats 2, 1, 0, 0, 3, 2 with 4 added for every cell before it, so the indices
    // hold just as long as a cell has four vertices.
    EXPECT_EQ(mesh->Triangles(), (std::vector<int>{2, 1, 0, 0, 3, 2, 6, 5, 4, 4, 7, 6, 10, 9, 8, 8, 11, 10}));
    ASSERT_EQ(mesh->Normals().size(), 12u);
    for (Vector3 n : mesh->Normals())
        EXPECT_EQ(n, Vector3::Up());
    EXPECT_EQ(mesh->GetBounds().Min(), Vector3(-3, 0, -0.5f));
    EXPECT_EQ(mesh->GetBounds().Max(), Vector3(3, 0, 0.5f));
    // The middle cell is a straight; the end at -x turns its piece a quarter; the one at +x has no setting of its
    // own and takes the first, the end's.
    EXPECT_FLOAT_EQ(mesh->UV()[0].x, 0.5f / 64);
    // The quarter turn gives vertex 0 the corner (min, max) of the end's sprite: 32 + 0.5 texels
    // across and 32 - 0.5 up.
    EXPECT_FLOAT_EQ(mesh->UV()[4].x, 32.5f / 64);
    EXPECT_FLOAT_EQ(mesh->UV()[4].y, 31.5f / 32);
    EXPECT_FLOAT_EQ(mesh->UV()[8].y, 31.5f / 32);
    EXPECT_EQ(road->Settings.size(), 2u);

    // Every build starts the same mesh again.
    road->Delete(RoadPointList{At(*road, {2, 0}), At(*road, {-2, 0})});
    // The mesh object is refilled and not replaced, so the filter keeps pointing at the current
    // one. Nothing of the old build may stay: one cell leaves 4 vertices and 6 indices.
    EXPECT_EQ(filter->SharedMesh(), mesh);
    EXPECT_EQ(mesh->Vertices().size(), 4u);
    EXPECT_EQ(mesh->Triangles().size(), 6u);
    EXPECT_EQ(At(*road, {0, 0})->Type, Type::None);
}

TEST_F(CellRoadTest, ASavedRoadLoadsAgainWithItsCrossingsProtectionAndAuthoredTypes) {
    TheRoad* road = MakeRoad();
    RoadPoint rail({1, 0}, nullptr);
    rail.Type = Type::CrossRailway;
    rail.NotDeleted = true;
    // The authored road differs from the laid one on purpose: {1, 0} has a type and a protection
    // that the laid cell lacks, and {7, 7} is not laid at all.
    road->InitPoints = {RoadPoint({0, 0}, nullptr), rail, RoadPoint({7, 7}, nullptr)};
    const auto cells = Lay(*road, {{-1, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 1}});
    cells[0]->IsCross = true;
    cells[3]->NotDeleted = true;
    road->UnconfirmedPoints = {cells[4]};

    const JsonObjectPtr saved = road->Serialize(nullptr);
    const std::string text = saved->ToJson();
    // A cell is stored as x, y, crossing and protection. Types are not stored, so a load has to
    // work them out again.
    EXPECT_EQ(text, R"({"roadPoints":[[-1,0,true,false],[0,0,false,false],[1,0,false,false],[2,0,false,true]]})")
        << "unconfirmed cells are left out";

    TheRoad* loaded = MakeRoad();
    loaded->InitPoints = road->InitPoints;
    loaded->Deserialize(nullptr, JsonObject::FromJson(text));
    // The authored {7, 7} is not added: while the save has a cell list, InitPoints only completes
    // cells that are in it.
    ASSERT_EQ(loaded->Points.Count(), 4u);
    const std::vector<Vector2> order = {{-1, 0}, {0, 0}, {1, 0}, {2, 0}};
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(loaded->Points.Values()[i]->Point, order[i]);
    EXPECT_EQ(At(*loaded, {-1, 0})->Type, Type::CrossLR);
    EXPECT_TRUE(At(*loaded, {-1, 0})->IsCross);
    EXPECT_EQ(At(*loaded, {0, 0})->Type, Type::LineLR);
    EXPECT_EQ(At(*loaded, {1, 0})->Type, Type::CrossRailway) << "the authored type the save does not keep";
    EXPECT_TRUE(At(*loaded, {1, 0})->NotDeleted) << "the authored protection the save does not keep";
    EXPECT_TRUE(At(*loaded, {2, 0})->NotDeleted);
    EXPECT_EQ(At(*loaded, {2, 0})->Road.Get(), loaded);
    // The protection taken from the authored cell is now the cell's own, so the next save writes
    // it: {1, 0} ends in true where the first text had false.
    EXPECT_EQ(loaded->Serialize(nullptr)->ToJson(),
              R"({"roadPoints":[[-1,0,true,false],[0,0,false,false],[1,0,false,true],[2,0,false,true]]})");
    EXPECT_EQ(loaded->_mesh->Vertices().size(), 16u);
    EXPECT_TRUE(log.Errors().empty());

    // No cells under the key: the authored road. An empty list: an empty road.
    loaded->Deserialize(nullptr, JsonObject::FromJson(R"({"other":[]})"));
    EXPECT_EQ(loaded->Points.Count(), 3u);
    EXPECT_EQ(At(*loaded, {1, 0})->Type, Type::CrossRailway);
    loaded->Deserialize(nullptr, JsonObject::FromJson(R"({"roadPoints":[]})"));
    EXPECT_EQ(loaded->Points.Count(), 0u);
}

TEST_F(CellRoadTest, ANonArrayAndAShortElementAreEachSkippedWithTheLine) {
    TheRoad* road = MakeRoad();
    // Three of the eight elements become cells. The other five log one line each and do not end
    // the load, as the good cells after them show.
    road->Deserialize(nullptr, JsonObject::FromJson(
                                   R"({"roadPoints":[[1.0,2.0,true],[1.0,2.0],5,{"x":1},"cell",null,[3,4,false,true],)"
                                   R"(["a","b",false]]})"));
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{kShortLine + "JsonArray", kShortLine + "5", kShortLine + "JsonObject",
                                        kShortLine + "cell", kShortLine + "null"}));
    ASSERT_EQ(road->Points.Count(), 3u);
    const auto crossing = At(*road, {1, 2});
    EXPECT_TRUE(crossing->IsCross);
    EXPECT_FALSE(crossing->NotDeleted) << "a three-value cell may be removed";
    EXPECT_TRUE(At(*road, {3, 4})->NotDeleted);
    EXPECT_NE(At(*road, {0, 0}), nullptr) << "values that do not read as numbers are 0";
}

TEST_F(CellRoadTest, AGridThatIsNotWholeIsWarnedOfAtLoad) {
    // Addresses cut fractions, so at a cell size of 0.5 the cells 0 and 0.5 both read 0. The
    // origin's height takes no part in addresses, and 0.3 there gives no warning.
    const struct {
        Vector3 origin;
        float width, height;
        bool warned;
    } grids[] = {{{0, 0, 0}, 1, 1, false},   {{-4, 0.3f, 7}, 2, 3, false}, {{0, 0, 0}, 0.5f, 1, true},
                 {{0, 0, 0}, 1, 1.5f, true}, {{0.5f, 0, 0}, 1, 1, true},   {{0, 0, -2.25f}, 1, 1, true}};
    for (const auto& grid : grids) {
        TheRoad* road = MakeRoad(grid.origin, grid.width, grid.height);
        // Cleared for each grid, so the count is that of a single load and the text checked after
        // the loop belongs to the last grid.
        log.Clear();
        road->Deserialize(nullptr, JsonObject::FromJson(R"({"roadPoints":[[0,0,false]]})"));
        EXPECT_EQ(road->Points.Count(), 1u);
        EXPECT_EQ(log.Warnings().size(), grid.warned ? 1u : 0u) << grid.width << " x " << grid.height;
    }
    EXPECT_EQ(log.Warnings().at(0),
              "The road road has a cell size 1 x 1 and origin (0, -2.25) that are not whole numbers: distinct cells "
              "may share one address");
}

TEST_F(CellRoadTest, AGridWithNoRoomOrAPositionOffTheGridMakesNoCellAndNothingHangs) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // The outward search for a centre moves by the cell size, so with a size of 0 or one that is
    // not a number it would never arrive. Such grids have to be refused before it starts.
    const struct {
        Vector3 origin;
        float width, height;
    } grids[] = {{{0, 0, 0}, 0, 1}, {{0, 0, 0}, 1, -2}, {{0, 0, 0}, std::nanf(""), 1}, {{kInf, 0, 0}, 1, 1}};
    for (const auto& grid : grids) {
        TheRoad* road = MakeRoad(grid.origin, grid.width, grid.height);
        // An authored cell is present so that the empty table after the null JSON shows a refusal,
        // not merely an empty InitPoints.
        road->InitPoints = {RoadPoint({0, 0}, nullptr)};
        log.Clear();
        road->Deserialize(nullptr, JsonObject::FromJson(R"({"roadPoints":[[0,0,false],[1,0,false]]})"));
        EXPECT_EQ(road->Points.Count(), 0u);
        road->Deserialize(nullptr, JsonObjectPtr());
        EXPECT_EQ(road->Points.Count(), 0u) << "nor the authored road";
        EXPECT_EQ(road->Snap({2.5f, 0, 2.5f}), std::nullopt);
        EXPECT_EQ(RoadPoint::FromWorld({2.5f, 0, 2.5f}, road), nullptr);
        EXPECT_EQ(road->GetRoadPoint({0, 0, 0}), nullptr);
        // Two loads, Snap, FromWorld and GetRoadPoint make five refused calls, hence five errors.
        EXPECT_EQ(log.Errors().size(), 5u);
    }
    EXPECT_EQ(log.Errors().at(0),
              "The road road is refused: its cell size 1 x 1 and origin (Infinity, 0) must be finite and its cells "
              "larger than 0");

    // Here the grid is good and the position is not; the message gives the position's x and z.
    // Clearing the log first removes the errors of the last refused grid.
    TheRoad* road = MakeRoad();
    log.Clear();
    EXPECT_EQ(road->Snap({std::nanf(""), 0, 1}), std::nullopt);
    EXPECT_EQ(road->Snap({1, 0, -kInf}), std::nullopt);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"The road road refuses the position (NaN, 1): it is not finite",
                                        "The road road refuses the position (1, -Infinity): it is not finite"}));
}

}  // namespace
