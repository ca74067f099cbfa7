/*
 * Checks that snapping treats x and z each by its own size and sets y to 0.
 */
#include <gtest/gtest.h>

#include "engine/core/Vector3.h"
#include "world/Map.h"

namespace {

struct SnapCase {
    engine::Vector3 position;
    engine::Vector3 size;
    engine::Vector3 snapped;
};

TEST(MapTest, SnapsOddSizesToCellCentresAndEvenSizesToCornersHalvesToEven) {
    // Size 1.5 counts as even and gives 3; at x -0.2 with size 1 the cell runs from -1 to 0, so
    // its centre is -0.5.
    const SnapCase cases[] = {
        {{3.2f, 0, 7.7f}, {3, 1, 2}, {3.5f, 0, 8}},
        {{3.2f, 0, 7.7f}, {1.5f, 1, 2}, {3, 0, 8}},
        {{2.5f, 0, 0.5f}, {2, 1, 2}, {2, 0, 0}},
        {{-0.2f, 4, -1.5f}, {1, 1, 4}, {-0.5f, 0, -2}},
    };
    for (const SnapCase& c : cases) {
        const engine::Vector3 snapped = Map::SnapToNavGrid(c.position, c.size);
        EXPECT_FLOAT_EQ(snapped.x, c.snapped.x);
        EXPECT_FLOAT_EQ(snapped.y, c.snapped.y);
        EXPECT_FLOAT_EQ(snapped.z, c.snapped.z);
    }
}

}  // namespace
