/*
 * Checks how a road marks its cells on the walking nodes, and how cells are removed, looked up and
 * judged available. RoadFixture lays the cells, GiveNodes hands each one nine nodes, SetTags marks
 * them, and Tags reads the marks back as one array to compare whole. The tests that tag keep this
 * order: cells typed by a rebuild, then nodes, then tags. A cell's nodes form a grid of three by
 * three with node 4 at the centre.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "RoadFixture.h"
#include "engine/routine/RoutineHandle.h"
#include "world/MapObject.h"
#include "world/road/NodeTag.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Type = RoadPointType;
using Nodes = std::vector<std::shared_ptr<GraphNode>>;

constexpr uint32_t R = static_cast<uint32_t>(NodeTag::ROAD), S = static_cast<uint32_t>(NodeTag::SIDEWALK),
                   C = static_cast<uint32_t>(NodeTag::CROSS_PATH), P = static_cast<uint32_t>(NodeTag::PATH),
                   G = static_cast<uint32_t>(NodeTag::BASIC_GROUND);

class TownRoadTest : public RoadFixture {
protected:
    // Gives every cell nine nodes of its own, walkable, in no area yet.
    static void GiveNodes(const TheRoad& road) {
        // Old nodes are dropped first, so calling this again gives every cell a fresh untagged
        // set, whatever a test did to the earlier one.
        for (const auto& point : road.Points) {
            point->nodes.clear();
            for (int i = 0; i < 9; ++i) {
                point->nodes.push_back(std::make_shared<GraphNode>());
                point->nodes.back()->flags = GraphNode::FlagsWalkableMask;
            }
        }
    }
    // Slots without a node stay 0, so a cell with fewer than nine nodes still gives a full array,
    // and nine zeros mean nothing was tagged.
    static std::array<uint32_t, 9> Tags(const RoadPoint& point) {
        std::array<uint32_t, 9> tags{};
        for (size_t i = 0; i < point.nodes.size() && i < 9; ++i)
            tags[i] = point.nodes[i]->Tag();
        return tags;
    }
};

TEST_F(TownRoadTest, EachCellTagsItsCarriagewayPavementAndCrossingStripes) {
    TheRoad* road = MakeRoad();
    // A straight along x, a crossing along x, a crossing along z, a turn, a crossing on a turn and a lone cell.
    Lay(*road, {{0, 0}, {-1, 0}, {1, 0}, {2, 0}, {10, 0}, {10, 1}, {10, -1}, {20, 0}, {21, 0}, {20, 1}, {30, 0}});
    At(*road, {1, 0})->IsCross = true;
    At(*road, {10, 0})->IsCross = true;
    At(*road, {20, 0})->IsCross = true;
    // Lay() typed the cells before any was marked as a crossing, so they are typed again; the
    // CrossLR and CrossTB checks below depend on it.
    road->ReBuild(true);
    GiveNodes(*road);
    At(*road, {0, 0})->nodes[6]->SetTag(P);
    At(*road, {2, 0})->nodes.pop_back();
    for (const auto& point : road->Points)
        road->SetTags(*point);

    // Columns along x (0 at -x), rows along z: index 3 * column + row.
    EXPECT_EQ(Tags(*At(*road, {0, 0})), (std::array<uint32_t, 9>{S, R, S, S, R, S, P, R, S}))
        << "a path under a corner stays a path";
    // The stripes take the middle column, nodes 3 to 5, leaving carriageway at 1 and 7. For the
    // crossing along z below they take the middle row, nodes 1, 4 and 7, leaving carriageway at 3
    // and 5.
    EXPECT_EQ(Tags(*At(*road, {1, 0})), (std::array<uint32_t, 9>{S, R, S, C, C, C, S, R, S}));
    EXPECT_EQ(At(*road, {1, 0})->Type, Type::CrossLR);
    EXPECT_EQ(Tags(*At(*road, {10, 0})), (std::array<uint32_t, 9>{S, C, S, R, C, R, S, C, S}));
    EXPECT_EQ(At(*road, {10, 0})->Type, Type::CrossTB);
    EXPECT_EQ(Tags(*At(*road, {20, 0})), (std::array<uint32_t, 9>{S, G, S, G, C, G, S, G, S}))
        << "a crossing on a turn gets only its corners and its centre";
    EXPECT_EQ(Tags(*At(*road, {30, 0})), (std::array<uint32_t, 9>{S, S, S, S, R, S, S, S, S}));
    EXPECT_EQ(Tags(*At(*road, {2, 0})), (std::array<uint32_t, 9>{})) << "eight nodes are no cell's nodes";

    // The path corner keeps its own tag yet is still listed among the pavement nodes.
    const Nodes& sidewalk = road->SidewalkNodes();
    EXPECT_EQ(std::count(sidewalk.begin(), sidewalk.end(), At(*road, {0, 0})->nodes[6]), 1);
    // Tagging again lists no node twice.
    const size_t listed = sidewalk.size();
    road->RefreshCrosses();
    EXPECT_EQ(road->SidewalkNodes().size(), listed);

    road->DeleteTags(*At(*road, {0, 0}));
    EXPECT_EQ(Tags(*At(*road, {0, 0})), (std::array<uint32_t, 9>{}));
    // Six nodes leave the list: corners 0, 2, 6 and 8 and sides 3 and 5. The path corner is one of
    // them and loses its tag too.
    EXPECT_EQ(road->SidewalkNodes().size(), listed - 6) << "its corners and its two pavement sides";
}

TEST_F(TownRoadTest, TakingOutAStretchClearsTheTagsOfExactlyItsCellsAndDrawsOnce) {
    TheRoad* road = MakeRoad();
    Lay(*road, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, -1}});
    GiveNodes(*road);
    for (const auto& point : road->Points)
        road->SetTags(*point);
    // This copy keeps the removed cells alive, so their tags can be read after the road has let
    // them go.
    const RoadPointList before = road->Points.Values();
    road->CurrentPoint = At(*road, {1, 0});
    const uint32_t version = road->_mesh->Version();

    const engine::RoutineHandle deleting = road->StartRoutine(road->Delete());
    EXPECT_EQ(road->Points.Count(), 6u) << "it waits a frame";
    Frames(1);
    EXPECT_FALSE(deleting.IsRunning());
    EXPECT_EQ(road->Points.Count(), 3u);
    for (const auto& point : before) {
        const bool removed = point->Point.x < 3;
        EXPECT_EQ(road->HavePoint(point->Point), !removed);
        EXPECT_EQ(Tags(*point) == (std::array<uint32_t, 9>{}), removed) << point->Point.x << ", " << point->Point.y;
    }
    // Three cells are left, at four vertices each.
    EXPECT_EQ(road->_mesh->Vertices().size(), 12u);
    EXPECT_EQ(At(*road, {3, 0})->Type, Type::LineUD);
    // One build clears the mesh and sets its vertices, texture corners, triangles, normals and bounds.
    EXPECT_EQ(road->_mesh->Version() - version, 6u);
    // A removed cell's node still in the list would show up here with tag 0.
    for (const auto& node : road->SidewalkNodes())
        EXPECT_EQ(node->Tag(), S);
}

TEST_F(TownRoadTest, TheNearestCellIsFoundInTheWorldTheFirstOnATie) {
    EXPECT_EQ(TheRoad::GetNearestRoad(Vector3(1, 0, 1)), nullptr);
    TheRoad* road = MakeRoad({100, 5, 50});
    ASSERT_EQ(TheRoad::Instance(), road);
    EXPECT_EQ(TheRoad::GetNearestRoad(Vector3(1, 0, 1)), nullptr);
    EXPECT_EQ(TheRoad::GetNearestRoadPoint(Vector3(1, 2, 3)), Vector3(1, 2, 3)) << "an empty road";
    // In the world the cells stand at x, z = (100, 50), (102, 50), (101, 55) and (100, 51). From x
    // = 101 the first two are both 1 away; from 101.2 they are 1.2 and 0.8 away.
    const auto cells = Lay(*road, {{0, 0}, {2, 0}, {1, 5}, {0, 1}});
    EXPECT_EQ(TheRoad::GetNearestRoad(Vector3(101, 40, 50)), cells[0]) << "height does not count; a tie is the first";
    EXPECT_EQ(TheRoad::GetNearestRoad(Vector3(101.2f, 0, 50)), cells[1]);
    GraphNode node;
    node.position = {100.9f, 0, 54};
    EXPECT_EQ(TheRoad::GetNearestRoad(node), cells[2]);
    EXPECT_EQ(TheRoad::GetNearestRoadPoint(node), Vector3(101, 0, 55));
    // The ends are the cells with one neighbour: (0, 0) and (0, 1) touch each other, while the two
    // lone cells do not count.
    EXPECT_EQ(road->EndPoints(), (RoadPointList{cells[0], cells[3]}));

    engine::DestroyNow(&road->Owner());
    EXPECT_EQ(TheRoad::Instance(), nullptr);
}

TEST_F(TownRoadTest, ANodeKeepsItsFlagWordAndRefusesATagAboveFiveBits) {
    GraphNode node;
    node.flags = 0xFF000000u | (5u << GraphNode::FlagsAreaOffset) | 1u;
    EXPECT_TRUE(node.Walkable());
    node.SetTag(31);
    EXPECT_EQ(node.Tag(), 31u);
    EXPECT_EQ(node.flags, 0xFF000000u | (31u << 19) | (5u << 1) | 1u);
    node.SetTag(32);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"A walking node's tag is 0 to 31; 32 is refused"}));
    EXPECT_EQ(node.Tag(), 31u);
    // Setting 2 after 31 shows that the old tag bits are cleared first; adding 2 to them would
    // still read 31.
    node.SetTag(2);
    EXPECT_EQ(node.flags, 0xFF000000u | (2u << 19) | (5u << 1) | 1u);
    node.flags = 0;
    EXPECT_FALSE(node.Walkable());
}

TEST_F(TownRoadTest, ACellIsAvailableOnWalkableNodesInAreasOrAlreadyTagged) {
    TheRoad* road = MakeRoad();
    Lay(*road, {{0, 0}, {1, 0}, {5, 5}});
    GiveNodes(*road);
    MapObject* standing = engine::Object::Create("house")->AddComponent<MapObject>();
    // At (0, 0) a tag lets the cell pass with something standing on it or with a node in area -1,
    // but not with a node that cannot be walked on. At the lone cell (5, 5) a tag does not make up
    // for area -1.
    const struct {
        Vector2 cell;
        bool walkable = true, standing = false, tagged = false;
        int32_t area = 0;
        bool available;
    } cases[] = {
        {{0, 0}, true, false, false, 0, true},   {{0, 0}, false, false, false, 0, false},
        {{0, 0}, true, true, false, 0, false},   {{0, 0}, true, true, true, 0, true},
        {{0, 0}, true, false, false, -1, false}, {{0, 0}, true, false, true, -1, true},
        {{5, 5}, true, false, true, -1, false},  {{5, 5}, true, false, false, 3, true},
        {{0, 0}, false, false, true, 0, false},
    };
    for (const auto& c : cases) {
        // Each case changes one node of a fresh set, so nothing carries over from the case before.
        GiveNodes(*road);
        const auto cell = At(*road, c.cell);
        GraphNode& node = *cell->nodes[7];
        // This comes before SetTag because it wipes the whole flag word, tag included.
        if (!c.walkable) node.flags = 0;
        if (c.standing) node.mapObject = standing;
        if (c.tagged) node.SetTag(S);
        node.area = c.area;
        EXPECT_EQ(cell->IsAvailible(), c.available)
            << c.cell.x << " " << c.walkable << c.standing << c.tagged << c.area;
    }
    EXPECT_TRUE(RoadPoint({9, 9}, road).IsAvailible()) << "a cell with no nodes";
}

TEST_F(TownRoadTest, NodesFindTheirCellsWithRepeatsAndCellsShareNodes) {
    TheRoad* road = MakeRoad();
    const auto cells = Lay(*road, {{0, 0}, {1, 0}});
    GiveNodes(*road);
    // The two cells share their common edge's three nodes.
    for (int row = 0; row < 3; ++row)
        cells[1]->nodes[row] = cells[0]->nodes[6 + row];
    for (const auto& point : road->Points)
        road->SetTags(*point);
    // The shared node 7 gives both cells, node 0 the first, the new node none and the last node
    // the second: four results, with repeats kept.
    const Nodes asked = {cells[0]->nodes[7], cells[0]->nodes[0], std::make_shared<GraphNode>(), cells[1]->nodes[8]};
    EXPECT_EQ(road->FindRoadInNodes(asked), (RoadPointList{cells[0], cells[1], cells[0], cells[1]}));
    EXPECT_TRUE(cells[0]->NodesContainPoint(*cells[1]));
    EXPECT_FALSE(cells[0]->NodesContainPoint(RoadPoint({0, 0}, road))) << "a cell with no nodes";
    EXPECT_FALSE(RoadPoint::NodesContainPoint(Vector3(0, 0, 0), road)) << "a cell made at a place has no nodes";
    EXPECT_EQ(cells[0]->GetPointNodes().size(), 9u);
}

TEST_F(TownRoadTest, CancellingTakesOutTheUnconfirmedCellsAndConfirmingTagsNothing) {
    TheRoad* road = MakeRoad();
    const auto cells = Lay(*road, {{0, 0}, {1, 0}, {2, 0}});
    GiveNodes(*road);
    road->UnconfirmedPoints = {cells[2]};
    road->ConfirmChanges(true);
    EXPECT_EQ(Tags(*cells[0]), (std::array<uint32_t, 9>{})) << "the town road confirms nothing";
    EXPECT_EQ(road->UnconfirmedPoints.size(), 1u);
    EXPECT_EQ(road->GetPrice(), 0);

    road->CancelChanges();
    EXPECT_TRUE(road->UnconfirmedPoints.empty());
    EXPECT_EQ(road->Points.Values(), (RoadPointList{cells[0], cells[1]}));
    EXPECT_EQ(cells[1]->Type, Type::Right);
    // Two cells of four vertices each: cancelling has redrawn the mesh as well as retyped the cell
    // that is now the end.
    EXPECT_EQ(road->_mesh->Vertices().size(), 8u);
}

}  // namespace
