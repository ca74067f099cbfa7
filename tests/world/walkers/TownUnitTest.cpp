/*
 * Checks what townspeople and yard animals add to plain walking. For townspeople that is the
 * shared spacing list, the steps passed to the look, and the IsMoving flag that Stop relies on.
 * For yard animals it is the choice of where to walk: the graph of a walk target, the target's
 * box, or the yard's own graph, whatever rectangle the caller asks for. Listeners are subscribed
 * before a walk begins, and the yard tests set graph and walk target before they call
 * MoveAroundGlobal, which makes the choice.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "tests/world/walkers/WalkersFixture.h"
#include "world/walkers/BezierPath.h"
#include "world/walkers/YardUnit.h"

using engine::Vector2;
using engine::Vector3;

namespace walkertest {
namespace {

using TownUnitTest = WalkersFixture;

TEST_F(TownUnitTest, TheSpacingListHoldsTheEnabledTownspeopleInTheOrderTheyCame) {
    auto* first = MakeUnit<TownUnit>({}, nullptr, "First");
    auto* second = MakeUnit<TownUnit>({}, nullptr, "Second");
    auto* third = MakeUnit<TownUnit>({}, nullptr, "Third");
    int enabled = 0;
    second->OnEnabled.Subscribe([&enabled] { ++enabled; });
    // Disabling closes the gap, so third moves up to index 1; enabling again appends second at the
    // end instead of restoring its old place.
    second->SetEnabled(false);
    ASSERT_EQ(TownUnit::Units.size(), 2u);
    EXPECT_EQ(TownUnit::Units[0].Get(), first);
    EXPECT_EQ(TownUnit::Units[1].Get(), third);
    second->SetEnabled(true);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(TownUnit::Units[2].Get(), second);

    // One that stays out of the list still keeps its distance from those in it.
    engine::Object* object = engine::Object::Create("Loner");
    // The object is inactive while the component is added, so the flag can be cleared before the
    // unit is first enabled and would join the list.
    object->SetActive(false);
    auto* loner = object->AddComponent<TownUnit>();
    loner->IncludeInAvoidanceList = false;
    object->SetActive(true);
    EXPECT_EQ(TownUnit::Units.size(), 3u);
    // The three listed townspeople stand at the origin, and 0.5 is inside the 0.75 limit, so the
    // spot is taken even for a unit outside the list.
    EXPECT_FALSE(loner->CheckFree(Vector3(0.5f, 0, 0)));
}

TEST_F(TownUnitTest, EveryStepReachesTheLookTwiceAndTheMovingFlagFollowsTheUnitsOwnReports) {
    auto* unit = MakeUnit<TownUnit>();
    unit->Move(Vector3(0, 0, 3));
    Frames(4);
    const ProbeLook& look = Look(*unit);
    // The start once, then each step with the pace factor and again with 1.
    ASSERT_GE(look.moves, 5);
    // Without the start call the count must be even, two calls a step. The minimum of 5 above is
    // therefore the start and two full steps.
    EXPECT_EQ((look.moves - 1) % 2, 0);
    EXPECT_TRUE(unit->IsMoving);
    Seconds(5.0f);
    EXPECT_FALSE(unit->IsMoving);
    EXPECT_EQ(look.stops, 1);
}

TEST_F(TownUnitTest, AGraphWalkWithoutAGraphOrAFirstAreaOnlyCountsAsMovingUntilStop) {
    auto* unit = MakeUnit<TownUnit>();
    Heard heard;
    Listen(*unit, heard);
    auto* empty = Graph({});
    // With neither a transition nor a first area there is nowhere to go, yet the flag is set.
    // IsMoving and IsWalking therefore differ until Stop.
    unit->MoveAround(&empty->Path, nullptr);
    Frames(3);
    EXPECT_TRUE(unit->IsMoving);
    EXPECT_FALSE(unit->IsWalking());
    // Stop reports here because the flag is set, although no walk runs. It also clears the flag,
    // which is why the second call reports nothing.
    unit->Stop();
    EXPECT_EQ(heard.stops, 1);
    EXPECT_FALSE(unit->IsMoving);
    unit->Stop();
    EXPECT_EQ(heard.stops, 1);

    // With a first area it walks there once.
    auto* area = Area({3, 0, 0});
    // A null graph with a first area makes a single walk, which brings the count from 1 to 2 on
    // arrival.
    unit->MoveAround(nullptr, area);
    Seconds(5.0f);
    EXPECT_EQ(heard.stops, 2);
    EXPECT_TRUE(UnitPath::IsInside(*area, unit->GetTransform().Position()) ||
                Flat(unit->GetTransform().Position(), area->Center()) < 1.3f);
}

TEST_F(TownUnitTest, StopOnAWalkingTownspersonReportsItsStopOnce) {
    auto* unit = MakeUnit<TownUnit>();
    Heard heard;
    Listen(*unit, heard);
    unit->Move(Vector3(5, 0, 0));
    Frames(3);
    // Ending the walk and clearing the flag must not report separately, so one call yields exactly
    // one stop.
    unit->Stop();
    EXPECT_EQ(heard.stops, 1);
    EXPECT_FALSE(unit->IsMoving);
}

TEST_F(TownUnitTest, ASplineWalkKeepsTheNavigatorFlag) {
    auto* unit = MakeUnit<TownUnit>();
    unit->MoveAroundWithNavigator = true;
    engine::Object* hop = engine::Object::Create("Hop");
    auto* path = hop->AddComponent<BezierPath>();
    path->Nodes.emplace_back(engine::Object::Create("Node", hop));
    // The flag is checked straight after the call, with no frame in between, so starting the
    // spline walk must not clear it.
    unit->Move(path);
    EXPECT_TRUE(unit->MoveAroundWithNavigator);
}

// A yard animal under its building's view, which stands away from the origin, turned and scaled.
class YardUnitTest : public WalkersFixture {
protected:
    // The turn of 60 degrees and the scale of 1.5 make yard and world coordinates clearly
    // different, so a walk that mixed them would miss its areas. Pen and trough are 2 apart in the
    // yard and 3 apart in the world.
    YardUnitTest() {
        building = engine::Object::Create("Sawmill");
        building->GetTransform().SetPosition({12, 0, -7});
        building->GetTransform().SetEulerAngles({0, 60, 0});
        building->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
        yard = engine::Object::Create("yard", building);
        pen = Area({0, 0, 2}, {1, 0.8f}, yard, "pen");
        trough = Area({2, 0, 2}, {1, 0.8f}, yard, "trough");
        pen->Wait = trough->Wait = FloatPair(0.2f, 0.5f);
        animal = MakeUnit<YardUnit>(pen->Center(), yard, "goat");
        animal->OnStop.Subscribe([this](Unit* u) { arrivals.push_back(u->GetTransform().Position()); });
    }
    // Kept out of the constructor so that a test can run without a yard graph. The component sits
    // on the yard, the animal's parent, and WalkPath is filled before Init.
    void WithGraph() {
        auto* holder = yard->AddComponent<UnitPathBehaviour>();
        holder->Path.WalkPath = {Transition(TransitionType::Normal, pen, trough)};
        holder->Path.Init();
    }

    engine::Object* building = nullptr;
    engine::Object* yard = nullptr;
    UnitPathPosition* pen = nullptr;
    UnitPathPosition* trough = nullptr;
    YardUnit* animal = nullptr;
    std::vector<Vector3> arrivals;
};

TEST_F(YardUnitTest, ItWalksItsYardGraphInWorldSpaceWhateverItIsAskedAndKeepsArriving) {
    WithGraph();
    // The rectangle asked for lies far from the yard; arrivals there would fail the checks below.
    animal->MoveAroundGlobal(Vector3(-100, 0, 100), Vector2(50, 50));
    Seconds(60.0f);
    ASSERT_GE(arrivals.size(), 10u);
    for (const Vector3 at : arrivals) {
        // The two centres are 3 apart, so circles of radius 1.5 do not overlap and an arrival
        // belongs to one area.
        const bool inPen = Flat(at, pen->Center()) < 1.5f;
        const bool atTrough = Flat(at, trough->Center()) < 1.5f;
        EXPECT_TRUE(inPen || atTrough) << at.x << " " << at.z;
    }
    EXPECT_TRUE(animal->IsWalking());
    EXPECT_EQ(pen->Users + trough->Users, 1);
}

TEST_F(YardUnitTest, AWalkTargetsBoxReplacesTheYardGraphAndIsWalkedInWorldSpace) {
    WithGraph();
    engine::Object* target = engine::Object::Create("Paddock", building);
    target->GetTransform().SetLocalPosition({-2, 0, -1});
    auto* box = target->AddComponent<engine::BoxCollider>();
    // The checks below read the box's offset and size in world axes and units, without the
    // building's turn or scale: half extents of 1.5 and 1, plus 0.55 for stopping short of the
    // spot.
    box->SetCenter({0.5f, 0, 0});
    box->SetSize({3, 1, 2});
    animal->AutomaticWalkTarget = target;
    animal->WaitMin = animal->WaitMax = 0.2f;
    animal->MoveAroundGlobal(Vector3::Zero(), Vector2::Zero());
    // The graph walk it began first was replaced, with its stop.
    arrivals.clear();
    Seconds(60.0f);
    ASSERT_GE(arrivals.size(), 5u);
    const Vector3 centre = target->GetTransform().Position() + Vector3(0.5f, 0, 0);
    for (const Vector3 at : arrivals) {
        EXPECT_LE(std::abs(at.x - centre.x), 1.5f + 0.55f);
        EXPECT_LE(std::abs(at.z - centre.z), 1.0f + 0.55f);
    }
    // The graph walk that was replaced must have given its area back.
    EXPECT_EQ(pen->Users + trough->Users, 0);
}

TEST_F(YardUnitTest, AWalkTargetWithItsOwnGraphIsWalkedAndWithoutGraphOrBoxNothingMoves) {
    engine::Object* target = engine::Object::Create("Meadow", building);
    auto* far = Area({-6, 0, 0}, {1, 1}, target, "far");
    auto* graph = target->AddComponent<UnitPathBehaviour>();
    // The transition leads from the area back to itself, so the animal keeps an exit and goes on
    // walking inside it.
    graph->Path.WalkPath = {Transition(TransitionType::Normal, far, far)};
    graph->Path.Init();
    animal->AutomaticWalkTarget = target;
    animal->MoveAroundGlobal(Vector3::Zero(), Vector2::Zero());
    Seconds(14.0f);
    ASSERT_FALSE(arrivals.empty());
    EXPECT_LT(Flat(arrivals.back(), far->Center()), 1.5f);

    // Without a parent, a walk target or a graph the animal has no place of its own, and the
    // rectangle asked for is not used instead.
    auto* lost = MakeUnit<YardUnit>({40, 0, 40}, nullptr, "lost");
    lost->MoveAroundGlobal(Vector3::Zero(), Vector2(4, 4));
    Frames(5);
    EXPECT_FALSE(lost->IsWalking());
    EXPECT_EQ(lost->GetTransform().Position(), Vector3(40, 0, 40));
}

}  // namespace
}  // namespace walkertest
