/*
 * Runs the sample town for five simulated minutes and compares two views of the same fact: the
 * Users count kept on an area and the walkers whose held point is that area. The comparison
 * follows every frame, while arrivals are gathered through OnStop and judged once a minute. At the
 * end one walker that holds an area is disabled, and the counts must still agree.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "tests/support/TownWorld.h"
#include "tests/world/walkers/WalkersFixture.h"
#include "world/walkers/TownUnit.h"
#include "world/walkers/Unit.h"
#include "world/walkers/UnitPathPosition.h"
#include "world/walkers/YardUnit.h"

namespace {

using walkertest::AllOf;

// Recounts from the walkers' side, independently of Users. A walker has a single held point, so it
// adds at most 1 to one area.
int Holders(const std::vector<Unit*>& walkers, const UnitPathPosition* area) {
    int count = 0;
    for (const Unit* walker : walkers)
        count += walker->UsedPoint() == area ? 1 : 0;
    return count;
}

// Five minutes of the shipped town: its townspeople walk the town's paths and the sawmill's goat its yard.
TEST(TownWalkersTest, FiveMinutesOfTheSampleTownKeepTheAreaCountsTrueAndEveryWalkerWalking) {
    testsupport::TownWorld world(38);
    ASSERT_TRUE(world.Start());
    // Both lists are taken once, after the start. A walker that joined later and held an area
    // would raise Users without being counted by Holders.
    const std::vector<Unit*> walkers = AllOf<Unit>(world.Runtime());
    const std::vector<UnitPathPosition*> areas = AllOf<UnitPathPosition>(world.Runtime());
    ASSERT_GE(TownUnit::Units.size(), 3u);
    ASSERT_GE(AllOf<YardUnit>(world.Runtime()).size(), 1u);
    ASSERT_GE(areas.size(), 6u);

    constexpr float kDelta = 0.1f;
    // 600 frames of 0.1 seconds make a minute, so the loop below runs 3000 frames.
    constexpr int kPerMinute = 600;
    std::vector<int> arrivals(walkers.size(), 0);
    for (size_t i = 0; i < walkers.size(); ++i)
        walkers[i]->OnStop.Subscribe([&arrivals, i](Unit*) { ++arrivals[i]; });
    for (int frame = 1; frame <= 5 * kPerMinute; ++frame) {
        world.Frame(kDelta);
        for (const UnitPathPosition* area : areas)
            ASSERT_EQ(area->Users, Holders(walkers, area)) << area->Name() << " at frame " << frame;
        if (frame % kPerMinute != 0) continue;
        // Every walker is still on its way and arrived somewhere in the last minute.
        for (size_t i = 0; i < walkers.size(); ++i) {
            EXPECT_TRUE(walkers[i]->IsWalking()) << walkers[i]->Name() << " at minute " << frame / kPerMinute;
            EXPECT_GT(arrivals[i], 0) << walkers[i]->Name() << " at minute " << frame / kPerMinute;
            // Starting again from zero makes the next minute show an arrival of its own.
            arrivals[i] = 0;
        }
    }

    // A walker taken away gives its area back.
    Unit* leaving = nullptr;
    // A walker may hold no area at a given moment, so up to 20 seconds are allowed. Time stops as
    // soon as a holder is found, which keeps its hold in place for the checks below.
    for (int frame = 0; frame < 200 && !leaving; ++frame) {
        for (Unit* walker : walkers) {
            if (walker->UsedPoint()) leaving = walker;
        }
        if (!leaving) world.Frame(kDelta);
    }
    ASSERT_NE(leaving, nullptr);
    UnitPathPosition* held = leaving->UsedPoint();
    // Others may hold the same area, so the check is for a drop of one and not for zero.
    const int before = held->Users;
    leaving->SetEnabled(false);
    EXPECT_EQ(held->Users, before - 1);
    for (const UnitPathPosition* area : areas)
        EXPECT_EQ(area->Users, Holders(walkers, area)) << area->Name();
}

}  // namespace
