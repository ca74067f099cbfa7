/*
 * Drives walkers over areas and transition graphs and checks which area they hold, where they stop
 * and which spots they treat as taken. A test builds its areas and graph first, subscribes its
 * listeners, starts a walk with MoveAround and then lets frames pass, since arrivals are reported
 * while time runs. Two pieces of state tie the walkers together: the Users count on an area, which
 * follows the walker's held point, and the static TownUnit::Units list that CheckFree searches for
 * neighbours. Random waits are pinned by equal bounds, or recorded by a scripted generator, where
 * a test depends on them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/NameHash.h"
#include "tests/world/walkers/WalkersFixture.h"
#include "world/EntityView.h"
#include "world/walkers/TownUnitCar.h"

using engine::Vector2;
using engine::Vector3;

namespace walkertest {
namespace {

using GraphWalkTest = WalkersFixture;

TEST_F(GraphWalkTest, TheHeldAreaMovesItsCountAndHoldingTheSameAreaAgainChangesNothing) {
    auto* a = Area({0, 0, 0});
    auto* b = Area({3, 0, 0});
    auto* unit = MakeUnit();
    unit->UsedPoint(a);
    // Holding the same area twice must leave the count at 1. A count of 2 would not return to 0
    // below, because moving on to b gives back a single hold.
    unit->UsedPoint(a);
    EXPECT_EQ(a->Users, 1);
    unit->UsedPoint(b);
    EXPECT_EQ(a->Users, 0);
    EXPECT_EQ(b->Users, 1);
    unit->UsedPoint(nullptr);
    EXPECT_EQ(b->Users, 0);
    EXPECT_EQ(unit->UsedPoint(), nullptr);
}

TEST_F(GraphWalkTest, ASpotIsTakenWithinThreeQuartersOfTheWalkersOwnHalfSize) {
    struct Case {
        float halfSize;
        float distance;
        bool free;
    };
    // The limit is 0.75 times the half size. For 1.0 that is 0.75, so 0.7 is taken and 0.8 is
    // free; for 3.5 it is 2.625, so 2.6 is taken and 2.65 is free.
    const Case cases[] = {{1.0f, 0.7f, false}, {1.0f, 0.8f, true}, {3.5f, 2.6f, false}, {3.5f, 2.65f, true}};
    auto* other = MakeUnit<TownUnit>({0, 0, 0}, nullptr, "Other");
    // The walker has no view and therefore counts itself as a neighbour, so it stands far from the
    // spots probed around the origin.
    auto* walker = MakeUnit<TownUnit>({20, 0, 20});
    for (const Case& c : cases) {
        EXPECT_EQ(walker->CheckFree(Vector3(c.distance, 0, 0), &TownUnit::Units, c.halfSize), c.free)
            << c.halfSize << " " << c.distance;
    }
    // A townsperson and a walking car ask with their own sizes and the shared list.
    auto* car = MakeUnit<TownUnitCar>({-20, 0, 20}, nullptr, "Car");
    // With the same factor, 2.6 being taken means the car's own half size is above about 3.47,
    // while a townsperson finds 0.8 free already.
    EXPECT_FALSE(car->CheckFree(Vector3(2.6f, 0, 0)));
    EXPECT_TRUE(walker->CheckFree(Vector3(0.8f, 0, 0)));
    EXPECT_FALSE(walker->CheckFree(Vector3(0.7f, 0, 0)));
    // No list, or one that holds only walkers that are gone, leaves every spot free.
    EXPECT_TRUE(walker->CheckFree(Vector3::Zero(), nullptr, 1.0f));
    // The list is filled while the walker still exists, so after DestroyNow it holds one dead
    // reference, and the spot probed is the very place where that walker stood.
    Unit::UnitList gone{engine::Ref<Unit>(other)};
    engine::DestroyNow(&other->Owner());
    EXPECT_TRUE(walker->CheckFree(Vector3::Zero(), &gone, 1.0f));
}

TEST_F(GraphWalkTest, AWalkerSkipsItselfThroughItsViewButNotWithout) {
    auto* plain = MakeUnit<TownUnit>({0, 0, 0});
    EXPECT_FALSE(plain->CheckFree(Vector3(0.1f, 0, 0)));
    // Thirty units away, the first walker cannot be what blocks the spot, so the result depends on
    // whether this one skips itself.
    auto* viewed = MakeUnit<TownUnit>({30, 0, 0}, nullptr, "Viewed");
    viewed->Owner().AddComponent<EntityView>();
    EXPECT_TRUE(viewed->CheckFree(Vector3(30.1f, 0, 0)));
}

TEST_F(GraphWalkTest, AGraphWalkHoldsItsNextAreaWhileItWaitsAndReleasesItOnArrival) {
    auto* a = Area({0, 0, 0}, {1, 1}, nullptr, "A");
    auto* b = Area({4, 0, 0}, {1, 1}, nullptr, "B");
    // Equal bounds give a fixed wait of one second in both areas.
    a->Wait = b->Wait = FloatPair(1.0f, 1.0f);
    auto* graph = Graph({Transition(TransitionType::Normal, a, b)});
    auto* unit = MakeUnit();
    Heard heard;
    Listen(*unit, heard);
    unit->MoveAround(&graph->Path, nullptr);
    Frames(1);
    // Started inside A: the first leg has no length and the arrival comes at once, with B held.
    Frames(1);
    EXPECT_EQ(heard.stops, 1);
    EXPECT_EQ(a->Users, 0);
    EXPECT_EQ(b->Users, 1);
    EXPECT_EQ(unit->UsedPoint(), b);
    Seconds(7.0f);
    EXPECT_GE(heard.stops, 2);
    // The walker may have turned back by now, so the sum is checked: whichever area is next,
    // exactly one hold exists.
    EXPECT_EQ(a->Users + b->Users, 1);
    EXPECT_TRUE(unit->IsWalking());

    // Disabling must give the held area back as well as end the walk, or the count would stay
    // raised with nobody coming.
    unit->SetEnabled(false);
    EXPECT_EQ(a->Users + b->Users, 0);
    EXPECT_FALSE(unit->IsWalking());
}

TEST_F(GraphWalkTest, AnAreaWithoutExitsEndsTheWalkHoldingNothingAndAnEmptyGraphEndsItAtOnce) {
    auto* a = Area({0, 0, 0}, {1, 1}, nullptr, "A");
    auto* b = Area({3, 0, 0}, {1, 1}, nullptr, "B");
    // The one-way transition leaves B without an exit. The two stops are the immediate arrival in
    // A, where the unit starts, and the arrival in B, where nothing further can be chosen or held.
    auto* graph = Graph({Transition(TransitionType::OneWay, a, b)});
    auto* unit = MakeUnit();
    Heard heard;
    Listen(*unit, heard);
    unit->MoveAround(&graph->Path, nullptr);
    Seconds(15.0f);
    EXPECT_FALSE(unit->IsWalking());
    EXPECT_EQ(heard.stops, 2);
    EXPECT_EQ(a->Users + b->Users, 0);
    // A walk ends within an arrival distance of its spot, so the unit may come to rest slightly
    // outside the area; the distance to the centre covers that case.
    EXPECT_TRUE(UnitPath::IsInside(*b, unit->GetTransform().Position()) ||
                Flat(unit->GetTransform().Position(), b->Center()) < 1.0f);

    auto* empty = Graph({});
    auto* idle = MakeUnit({1, 0, 1}, nullptr, "Idle");
    Heard none;
    Listen(*idle, none);
    idle->MoveAround(&empty->Path, nullptr);
    Frames(2);
    EXPECT_FALSE(idle->IsWalking());
    EXPECT_EQ(none.stops, 0);
    EXPECT_EQ(idle->GetTransform().Position(), Vector3(1, 0, 1));
}

TEST_F(GraphWalkTest, AWalkerOutsideEveryAreaStartsAtTheNearestAndAGivenFirstAreaIsWalkedTo) {
    auto* a = Area({0, 0, 0}, {1, 1}, nullptr, "A");
    auto* b = Area({6, 0, 0}, {1, 1}, nullptr, "B");
    auto* graph = Graph({Transition(TransitionType::Normal, a, b)});
    // B is about 3.2 away from here and A about 5.8, so the first arrival must be in B.
    auto* near = MakeUnit({5, 0, 3}, nullptr, "Near");
    std::vector<Vector3> arrivals;
    near->OnStop.Subscribe([&arrivals](Unit* u) { arrivals.push_back(u->GetTransform().Position()); });
    near->MoveAround(&graph->Path, nullptr);
    // This one stands in the middle of A and would arrive there at once if the given first area
    // were ignored.
    auto* sent = MakeUnit({0, 0, 0}, nullptr, "Sent");
    std::vector<Vector3> sentArrivals;
    sent->OnStop.Subscribe([&sentArrivals](Unit* u) { sentArrivals.push_back(u->GetTransform().Position()); });
    sent->MoveAround(&graph->Path, b);
    Seconds(8.0f);
    ASSERT_FALSE(arrivals.empty());
    EXPECT_LT(Flat(arrivals[0], b->Center()), 1.0f);
    ASSERT_FALSE(sentArrivals.empty());
    EXPECT_LT(Flat(sentArrivals[0], b->Center()), 1.0f);
}

TEST_F(GraphWalkTest, AnAreasStatesPlayByTheirChanceWithTheirFacing) {
    struct Case {
        uint8_t chance;
        bool plays;
    };
    // A chance of 0 must leave the state unplayed and 99 must play it. Each pass builds new areas,
    // a new graph and a new unit, so nothing played in the first pass can count in the second.
    for (const Case c : {Case{0, false}, Case{99, true}}) {
        auto* a = Area({0, 0, 0}, {1, 1}, nullptr, "A");
        auto* b = Area({20, 0, 0}, {1, 1}, nullptr, "B");
        a->StateChance = c.chance;
        AnimationState wave("Wave", 0.0f);
        wave.FlipState = FlipState::Right;
        a->States = {wave};
        auto* graph = Graph({Transition(TransitionType::Normal, a, b)});
        auto* unit = MakeUnit();
        // The look starts unreverted, so a reverted look afterwards comes from the state's Right
        // facing.
        Look(*unit).Reverted(false);
        unit->MoveAround(&graph->Path, nullptr);
        Frames(3);
        const auto& states = Look(*unit).states;
        const bool played = std::find(states.begin(), states.end(), engine::NameHash::Of("Wave")) != states.end();
        EXPECT_EQ(played, c.plays) << int(c.chance);
        EXPECT_EQ(Look(*unit).Reverted(), c.plays) << int(c.chance);
        unit->StopWalking();
    }
}

TEST_F(GraphWalkTest, AtMostSixSpotsAreDrawnAndTheSixthIsTakenWhenAllAreTaken) {
    auto* a = Area({0, 0, 0}, {1, 1}, nullptr, "A");
    // B is so small that its corners lie about 0.14 from the centre, well inside a townsperson's
    // limit of 0.75, so the one blocker covers the whole area.
    auto* b = Area({4, 0, 0}, {0.2f, 0.2f}, nullptr, "B");
    a->Wait = FloatPair(0.0f, 0.0f);
    auto* graph = Graph({Transition(TransitionType::Normal, a, b)});
    // Someone stands in B, so every spot there is taken for a townsperson.
    MakeUnit<TownUnit>({4, 0, 0}, nullptr, "Blocker");
    auto* unit = MakeUnit<TownUnit>();
    // The scripted generator has to be in place before the walk starts, so that its draws are
    // recorded.
    engine::ScriptedRandom scripted;
    engine::RandomScope scope(scripted);
    unit->MoveAround(&graph->Path, nullptr);
    Frames(6);
    // The arrival in A draws the state test's nothing (no states), the next area's choice and A's wait; then the
    // six spots of B, two numbers each.
    size_t spots = 0;
    // Spot coordinates are drawn between 0 and 1, while A's wait has bounds 0 and 0 and is not
    // counted. Six spots of two numbers make 12; a seventh try would make 14.
    for (const auto& draw : scripted.FloatDraws())
        spots += draw.a == 0.0f && draw.b == 1.0f ? 1 : 0;
    EXPECT_EQ(spots, 12u);
    EXPECT_TRUE(unit->IsWalking());
}

TEST_F(GraphWalkTest, TwoWalkersChoosingAtOnceSpreadOverTheLeastHeldExits) {
    auto* hub = Area({0, 0, 0}, {2, 2}, nullptr, "Hub");
    auto* left = Area({-5, 0, 0}, {1, 1}, nullptr, "Left");
    auto* right = Area({5, 0, 0}, {1, 1}, nullptr, "Right");
    auto* graph =
        Graph({Transition(TransitionType::Normal, hub, left), Transition(TransitionType::Normal, hub, right)});
    // Both start inside the hub and so choose an exit at once. The first choice raises one exit's
    // count to 1, which leaves the other, still at 0, as the least held for the second walker.
    auto* first = MakeUnit({-0.5f, 0, 0}, nullptr, "First");
    auto* second = MakeUnit({0.5f, 0, 0}, nullptr, "Second");
    first->MoveAround(&graph->Path, nullptr);
    second->MoveAround(&graph->Path, nullptr);
    Frames(2);
    ASSERT_NE(first->UsedPoint(), nullptr);
    ASSERT_NE(second->UsedPoint(), nullptr);
    EXPECT_NE(first->UsedPoint(), second->UsedPoint());
    EXPECT_EQ(left->Users, 1);
    EXPECT_EQ(right->Users, 1);
}

TEST_F(GraphWalkTest, WalkersDoNotSteerAroundEachOther) {
    auto* unit = MakeUnit();
    EXPECT_TRUE(unit->LocalAvoidaneDisabled());
    // The direction passed in is not zero, so the zero result shows that no steering is added.
    EXPECT_EQ(unit->DoLocalAvoidance(Vector3(1, 0, 0)), Vector3::Zero());
}

}  // namespace
}  // namespace walkertest
