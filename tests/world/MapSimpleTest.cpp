/*
 * Checks the pick grid: objects register in the cells their footprint covers, tall ones also in a
 * ring of cells beyond it, and a lookup by world point returns them in order of priority. Tests
 * make the camera before the grid, since the grid takes its height factors from the camera's
 * pitch, then add markers and read the cells back. The grid's corner lies at -0.5, so cell n is
 * centred on world n - 0.5.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "WorldFixture.h"

namespace {

using worldtest::Marker;
using Cells = std::set<std::pair<int32_t, int32_t>>;

class MapSimpleTest : public worldtest::WorldFixture {
protected:
    // An unregistered marker gives an empty set. The set drops order and repeats, so comparisons
    // test only which cells hold the marker.
    Cells CellsOf(Marker* marker) const {
        Cells cells;
        if (const auto* list = grid->CellsOf(marker)) {
            for (const MapSimple::Node* node : *list)
                cells.insert({node->Position.X, node->Position.Y});
        }
        return cells;
    }
    // The priority the marker has in that cell, -1 when absent.
    int32_t PriorityAt(Marker* marker, int32_t x, int32_t y) const {
        // The false keeps the lookup from making the cell, so asking does not change the grid.
        MapSimple::Node* node = (*grid)(x, y, false);
        if (!node) return -1;
        for (const MapSimple::NodeElement& e : node->Objects)
            if (e.object == marker) return e.Priority;
        return -1;
    }
    IMapObject* At(engine::Vector3 point, int32_t depth = 0) const { return grid->GetObject(point, depth); }
};

TEST_F(MapSimpleTest, FootprintsCoverTheCellsTheirHalfSizesReachWithHalvesGoingToTheEvenCell) {
    MakeCamera({0, 225, 0});  // no pitch: footprints only
    MakeGrid();
    EXPECT_EQ(grid->sceneBounds.Min().x, -0.5f);
    // Width 2 around 10 spans world 9 to 11, which is cells 10 and 11; width 1 around 10.5 spans
    // 10 to 11, which is cell 11 alone.
    Marker* wide = MakeMarker("wide", {10, 0, 10}, {2, 1, 2});
    Marker* small = MakeMarker("small", {10.5f, 0, 10.5f}, {1, 1, 1});
    grid->ObjectAdd(wide, 0);
    grid->ObjectAdd(small, 0);
    EXPECT_EQ(CellsOf(wide), (Cells{{10, 10}, {10, 11}, {11, 10}, {11, 11}}));
    EXPECT_EQ(CellsOf(small), (Cells{{11, 11}}));

    const MapSimple::Point half = grid->World2Map({1.0f, 0, 2.0f});  // 1.5 and 2.5 from the corner
    EXPECT_EQ(half.X, 2);
    EXPECT_EQ(half.Y, 2);
    EXPECT_EQ(grid->Map2World({11, 3}), engine::Vector3(10.5f, 0, 2.5f));
    EXPECT_EQ(grid->Size().Left, 40);
    EXPECT_EQ(grid->Center(), engine::Vector3(20, 0, 20));
    // The 40 cells of a side have indices 0 to 39; outside them even a creating lookup gives null.
    EXPECT_EQ((*grid)(-1, 0, true), nullptr);
    EXPECT_EQ((*grid)(40, 0, true), nullptr);
    EXPECT_EQ((*grid)(5, 5, false), nullptr) << "cells are made only when asked";
    ASSERT_NE((*grid)(5, 5, true), nullptr);
    EXPECT_EQ((*grid)(5, 5, false)->Position, (MapSimple::Point{5, 5}));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "MapSimple: no camera pitch to measure heights by; objects register their footprints "
                            "only"}));
}

TEST_F(MapSimpleTest, AHeightOfOneCellStepMakesOneRingTowardsLowerXAndZ) {
    Town();
    // The factor 0.017453292 turns degrees into radians. The tangent of 30 degrees is about 0.577,
    // and the diagonal of a unit cell makes it a height of about 0.816 per cell step.
    EXPECT_FLOAT_EQ(grid->cameraXKoef, std::tan(30.0f * 0.017453292f));
    EXPECT_FLOAT_EQ(grid->heightPerCell, grid->cameraXKoef * 1.4142135f);
    EXPECT_NEAR(MapSimple::AwayVector.x, -0.7071068f, 1e-5f);
    EXPECT_NEAR(MapSimple::AwayVector.z, -0.7071068f, 1e-5f);

    Marker* flat = MakeMarker("flat", {10.5f, 0, 10.5f}, {1, 0, 1});
    Marker* tall = MakeMarker("tall", {15.5f, 0, 15.5f}, {1, grid->heightPerCell, 1});
    grid->ObjectAdd(flat, 0);
    grid->ObjectAdd(tall, 3);
    EXPECT_EQ(CellsOf(flat), (Cells{{11, 11}}));
    // The footprint is cell (16, 16), and one diagonal step down in x and z adds the other three.
    // Those carry the base priority 3 plus 1 for the ring.
    EXPECT_EQ(CellsOf(tall), (Cells{{16, 16}, {15, 15}, {16, 15}, {15, 16}}));
    EXPECT_EQ(PriorityAt(tall, 16, 16), 3);
    for (auto [x, y] : Cells{{15, 15}, {16, 15}, {15, 16}})
        EXPECT_EQ(PriorityAt(tall, x, y), 4) << x << "," << y;
}

TEST_F(MapSimpleTest, ACellAnswersByPriorityThenRegistrationOrderAndSkipsWhatIsNotPickable) {
    Town();
    Marker* first = MakeMarker("first", {10.5f, 0, 10.5f}, {1, 0, 1});
    Marker* second = MakeMarker("second", {10.5f, 0, 10.5f}, {1, 0, 1});
    // A height of 0.9 exceeds the 0.816 of one step, so the ring of cell (12, 12) reaches (11,
    // 11), where both flat markers lie.
    Marker* tall = MakeMarker("tall", {11.5f, 0, 11.5f}, {1, 0.9f, 1});
    grid->ObjectAdd(first, 0);
    grid->ObjectAdd(second, 0);
    grid->ObjectAdd(tall, 0);
    const engine::Vector3 point{10.5f, 0, 10.5f};
    EXPECT_EQ(At(point), tall) << "a tall neighbour's ring cell comes before the footprints";
    EXPECT_EQ(At(point, 1), first);
    EXPECT_EQ(At(point, 2), second);
    EXPECT_EQ(grid->GetObjects(point, 1), (std::vector<IMapObject*>{first, second}));

    first->clickable = false;
    EXPECT_EQ(At(point, 1), second) << "an object that cannot be tapped stays but is passed over";
    // Slid by d along both axes, the tall footprint covers 11 - d to 12 - d. The point (11.3,
    // 10.9) fits for d from 0.1 to 0.7, while (11.9, 10.1) would need d to be at most 0.1 for x
    // and at least 0.9 for z.
    EXPECT_EQ(At({11.3f, 0, 10.9f}), tall) << "under the tall one as drawn";
    EXPECT_EQ(At({11.9f, 0, 10.1f}), nullptr) << "in its ring cell, but beside its slid footprint";

    engine::Object* gone = &second->Owner();
    runtime.DestroyNow(*gone);
    EXPECT_EQ(At(point, 1), nullptr);
    EXPECT_EQ((*grid)(11, 11, false)->Count(), 2u) << "an element whose object is gone is dropped on lookup";
    EXPECT_TRUE(grid->GetObjects({30.5f, 0, 30.5f}, 0).empty());
}

TEST_F(MapSimpleTest, DynamicObjectsStayOutAndPutMovesAnObjectsCells) {
    Town();
    Marker* walker = MakeMarker("walker", {10.5f, 0, 10.5f});
    walker->dynamic = true;
    grid->ObjectAdd(walker, 0);
    EXPECT_EQ(grid->CellsOf(walker), nullptr);
    EXPECT_EQ(At({10.5f, 0, 10.5f}), nullptr);

    Marker* house = MakeMarker("house", {10.5f, 0, 10}, {1, 0, 2});
    grid->ObjectPut(house, 0);
    EXPECT_EQ(CellsOf(house), (Cells{{11, 10}, {11, 11}}));
    // Size and position change before the put, so the old cells have to be released from the
    // grid's own record, not worked out from the marker's present shape.
    house->size = {2, 0, 1};  // flipped
    house->GetTransform().SetPosition({10, 0, 10.5f});
    grid->ObjectPut(house, 0);
    EXPECT_EQ(CellsOf(house), (Cells{{10, 11}, {11, 11}}));
    EXPECT_EQ(At({10.5f, 0, 9.5f}), nullptr) << "the old cell let it go";
    grid->ObjectRemove(house);
    EXPECT_EQ(grid->CellsOf(house), nullptr);
    EXPECT_NE((*grid)(11, 11, false), nullptr) << "an emptied cell stays";
    grid->ObjectRemove(house);  // never registered any more: nothing
}

TEST_F(MapSimpleTest, RemoveTakesTheElementNearestTheEnd) {
    Town();
    Marker* a = MakeMarker("a", {});
    Marker* b = MakeMarker("b", {});
    MapSimple::Node node;
    node.Add(a, 1, nullptr);
    node.Add(b, 1, nullptr);
    node.Add(a, 1, [](engine::Vector3) { return false; });
    node.Add(b, 5, nullptr);
    // By priority, then by order of adding, the node holds b at 5, a, b, and a with the checker.
    // Removing a takes the last of these.
    EXPECT_EQ(node.Objects[0].object, b);
    EXPECT_TRUE(node.Remove(a));
    ASSERT_EQ(node.Count(), 3u);
    EXPECT_EQ(node.Objects[1].object, a);
    EXPECT_FALSE(node.Objects[1].CollisionChecker) << "the later one went";
    EXPECT_FALSE(MapSimple::Node().Remove(a));
}

TEST_F(MapSimpleTest, WithoutPitchNoRingsAndNoDivisionByZero) {
    MakeCamera({0, 225, 0});
    MakeGrid();
    EXPECT_EQ(grid->heightPerCell, 0.0f);
    EXPECT_EQ(grid->cameraXKoef, 0.0f);
    // A height of 5 over a heightPerCell of 0 has no finite ring count, so the footprint has to
    // stand alone.
    Marker* tower = MakeMarker("tower", {10.5f, 0, 10.5f}, {1, 5, 1});
    grid->ObjectAdd(tower, 0);
    EXPECT_EQ(CellsOf(tower), (Cells{{11, 11}}));
    EXPECT_EQ(camera->heightPerCell, 0.0f);
    EXPECT_EQ(camera->PointHeightOffset(3.0f), engine::Vector3());
    EXPECT_EQ(camera->PointFlattenHeight({1, 2, 3}), engine::Vector3(1, 0, 3));
}

TEST_F(MapSimpleTest, ARegistrationBeforeTheGridIsBuiltDoesNothing) {
    MakeCamera();
    engine::Object* object = engine::Object::Create("Grid");
    // The test body runs no frame after adding the component, so the calls below meet a grid
    // without cells and must leave no record.
    auto* early = object->AddComponent<MapSimple>();
    early->mapWidth = early->mapHeight = 10;
    Marker* house = MakeMarker("house", {1, 0, 1});
    early->ObjectAdd(house, 0);
    early->ObjectPut(house, {1, 0, 1}, 0);
    EXPECT_EQ(early->CellsOf(house), nullptr);
    EXPECT_EQ(early->GetObject({1, 0, 1}, 0), nullptr);
}

}  // namespace
