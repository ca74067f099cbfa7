/*
 * Checks the graph that UnitPath builds from typed transitions between areas, and the questions a
 * walker asks of it. Tests place areas, fill WalkPath and call Init(), which derives Nodes and
 * Connections; a later change to WalkPath shows only after another Init(). User counts and
 * scripted random numbers then decide which area GetNext() gives. Other tests cover points inside
 * an area, the behaviour that builds its path on activation, and the nodes of a BezierPath.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Random.h"
#include "world/walkers/BezierPath.h"
#include "world/walkers/UnitPath.h"
#include "world/walkers/UnitPathBehaviour.h"
#include "world/walkers/UnitPathPosition.h"

using engine::Object;
using engine::Vector3;

namespace {

class UnitPathTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    engine::ScriptedRandom random;
    engine::RandomScope randomScope{random};
    engine::LogCapture log;

    UnitPathPosition* Area(const char* name, Vector3 position = Vector3::Zero()) {
        Object* object = Object::Create(name);
        object->GetTransform().SetPosition(position);
        return object->AddComponent<UnitPathPosition>();
    }

    // An empty reference becomes "none", so a list with a gap can still be compared.
    static std::vector<std::string> Names(const AreaList& list) {
        std::vector<std::string> names;
        for (const auto& area : list)
            names.push_back(area ? area->Name() : "none");
        return names;
    }

    using Names_ = std::vector<std::string>;
};

TEST_F(UnitPathTest, InitListsAreasInFirstMetOrderAndJoinsThemByKind) {
    UnitPathPosition* a = Area("A");
    UnitPathPosition* b = Area("B");
    UnitPathPosition* c = Area("C");
    UnitPathPosition* d = Area("D");
    UnitPath path;
    path.WalkPath = {{TransitionType::OneWay, c, a},
                     {TransitionType::Normal, a, b},
                     {TransitionType::Normal, b, a},  // the same pair twice: B is listed twice from A
                     {TransitionType::Normal, d, d},  // a loop onto itself
                     {TransitionType::OneWay, b, c}};
    path.Init();
    // Each transition adds its start and then its end if not yet listed. The first one runs from C
    // to A, which puts C ahead of A.
    EXPECT_EQ(Names(path.Nodes), (Names_{"C", "A", "B", "D"}));
    EXPECT_EQ(Names(path.GetConnections(a, nullptr)), (Names_{"B", "B"}));  // not C: that way is one-way
    EXPECT_EQ(Names(path.GetConnections(c, nullptr)), (Names_{"A"}));
    EXPECT_EQ(Names(path.GetConnections(b, nullptr)), (Names_{"A", "A", "C"}));
    // A Normal loop touches the area at both of its ends.
    EXPECT_EQ(Names(path.GetConnections(d, nullptr)), (Names_{"D", "D"}));
    EXPECT_EQ(path.Connections.at(a).Transitions.size(), 2u);  // the one-way from C is only C's
    // The loop is stored as one transition although it gives D two connections.
    EXPECT_EQ(path.Connections.at(d).Transitions.size(), 1u);
    EXPECT_FALSE(path.Connections.at(a).IsDynamic);
    // A plain area hands out its own list.
    EXPECT_EQ(&path.GetConnections(a, b), &path.Connections.at(a).Connections);
}

TEST_F(UnitPathTest, AMoveAlongAreaLeavesOutTheWayBackWithoutRepeats) {
    UnitPathPosition* a = Area("A");
    UnitPathPosition* b = Area("B");
    UnitPathPosition* c = Area("C");
    UnitPath path;
    path.WalkPath = {
        {TransitionType::Normal, a, b}, {TransitionType::MoveAlong, a, b}, {TransitionType::MoveAlong, c, a}};
    path.Init();
    // One MoveAlong transition is enough to make both of its ends dynamic, so their connections
    // depend on the area the walker came from.
    EXPECT_TRUE(path.Connections.at(a).IsDynamic);
    EXPECT_TRUE(path.Connections.at(b).IsDynamic);
    EXPECT_EQ(Names(path.GetConnections(a, b)), (Names_{"B", "C"}));  // B once, through the Normal way
    EXPECT_EQ(Names(path.GetConnections(a, c)), (Names_{"B"}));
    // Without a previous area nothing is left out, yet B appears once although two transitions
    // lead there.
    EXPECT_EQ(Names(path.GetConnections(a, nullptr)), (Names_{"B", "C"}));
    EXPECT_NE(&path.GetConnections(a, b), &path.Connections.at(a).Connections);

    // The only way on is the one just come along.
    EXPECT_TRUE(path.GetConnections(c, a).empty());
    // The walker is not sent back: with the way to A left out, there is no next area. With no
    // previous area the same way is open.
    EXPECT_EQ(path.GetNext(c, a), nullptr);
    EXPECT_EQ(path.GetNext(c, nullptr), a);
}

TEST_F(UnitPathTest, UnknownAreasShareOneEmptyList) {
    UnitPathPosition* a = Area("A");
    UnitPathPosition* b = Area("B");
    UnitPathPosition* stranger = Area("Stranger");
    UnitPath path;
    path.WalkPath = {{TransitionType::Normal, a, b}};
    path.Init();
    // Unknown and null areas both get the address of the one static list, so a returned reference
    // stays valid.
    EXPECT_EQ(&path.GetConnections(stranger, a), &UnitPath::Empty());
    EXPECT_EQ(&path.GetConnections(nullptr, a), &UnitPath::Empty());
    EXPECT_TRUE(UnitPath::Empty().empty());
    EXPECT_EQ(path.GetNext(stranger, nullptr), nullptr);
}

TEST_F(UnitPathTest, GetNextChoosesUniformlyAmongTheLeastUsed) {
    UnitPathPosition* hub = Area("Hub");
    // The digit in each name is the number of users set below; the hub and the other two keep
    // zero.
    std::vector<UnitPathPosition*> around = {Area("N2"), Area("E0"), Area("S0"), Area("W1")};
    around[0]->Users = 2;
    around[3]->Users = 1;
    UnitPath path;
    for (UnitPathPosition* area : around)
        path.WalkPath.push_back({TransitionType::Normal, hub, area});
    path.Init();
    EXPECT_EQ(Names(UnitPath::GetLeastUsers(path.GetConnections(hub, nullptr))), (Names_{"E0", "S0"}));
    // The draw is made among the two least used areas only, so 0 gives E0 and 1 gives S0.
    random.QueueInts({0, 1});
    EXPECT_EQ(path.GetNext(hub, nullptr), around[1]);
    EXPECT_EQ(path.GetNext(hub, nullptr), around[2]);
    ASSERT_EQ(random.IntDraws().size(), 2u);
    EXPECT_EQ(random.IntDraws()[0].a, 0);
    EXPECT_EQ(random.IntDraws()[0].b, 2);

    // Repeats are kept: the area joined twice is twice as likely.
    path.WalkPath.push_back({TransitionType::Normal, around[1], hub});
    // Init() builds the graph afresh. Were it to add to the old one, the hub's earlier connections
    // would show up twice.
    path.Init();
    EXPECT_EQ(Names(UnitPath::GetLeastUsers(path.GetConnections(hub, nullptr))), (Names_{"E0", "S0", "E0"}));
    // Without an argument all the nodes are compared, each once, so the unused hub is included.
    EXPECT_EQ(Names(path.GetLeastUsers()), (Names_{"Hub", "E0", "S0"}));
    EXPECT_TRUE(UnitPath::GetLeastUsers({}).empty());
}

TEST_F(UnitPathTest, WithoutACurrentAreaTheWalkStartsAtTheFirstStart) {
    UnitPathPosition* a = Area("A");
    UnitPathPosition* b = Area("B");
    UnitPath empty;
    empty.Init();
    EXPECT_TRUE(empty.IsEmtpy());
    // With no start to go to, the previous area is handed back, and that may be null.
    EXPECT_EQ(empty.GetNext(nullptr, b), b);
    EXPECT_EQ(empty.GetNext(nullptr, nullptr), nullptr);
    EXPECT_EQ(empty.GetFirst(), nullptr);
    EXPECT_EQ(empty.GetRandom(), nullptr);
    EXPECT_EQ(empty.GetNearest({0, 0, 0}), nullptr);
    EXPECT_EQ(empty.GetOverlapping({0, 0, 0}), nullptr);

    UnitPath path;
    path.WalkPath = {{TransitionType::OneWay, b, a}, {TransitionType::Normal, a, b}};
    path.Init();
    EXPECT_FALSE(path.IsEmtpy());
    // As soon as the path has a start, that start wins over the previous area.
    EXPECT_EQ(path.GetNext(nullptr, a), b);
    EXPECT_EQ(path.GetFirst(), b);
    // The nodes are B and A in that order, so index 1 gives A.
    random.QueueInt(1);
    EXPECT_EQ(path.GetRandom(), a);
    EXPECT_EQ(random.IntDraws().back().b, 2);
}

TEST_F(UnitPathTest, NearestIsIn3DWithTheEarlierAreaOnATie) {
    UnitPathPosition* west = Area("West", {-2, 0, 0});
    UnitPathPosition* east = Area("East", {2, 0, 0});
    UnitPathPosition* high = Area("High", {0, 1.5f, 0});
    UnitPath path;
    path.WalkPath = {{TransitionType::Normal, west, east}, {TransitionType::Normal, east, high}};
    path.Init();
    // West and East are both √5, about 2.24, away and High is 2.5 away. Measured without height,
    // High would be the nearest.
    EXPECT_EQ(path.GetNearest({0, -1, 0}), west);  // a tie of West and East: West came first
    EXPECT_EQ(path.GetNearest({0, 0, 0}), high);
    EXPECT_EQ(path.GetNearest({1.5f, 0, 0}), east);
    // Height is ignored here, unlike in GetNearest(): a point 7 up still overlaps, being 0.2 and
    // 0.3 from the middle of an area that reaches 0.5 to each side.
    EXPECT_EQ(path.GetOverlapping({2.2f, 7, -0.3f}), east);
    EXPECT_EQ(path.GetOverlapping({1, 0, 0}), nullptr);
}

TEST_F(UnitPathTest, InsideIsTestedInTheAreasOwnFrameWithTheBorderIn) {
    UnitPathPosition* plain = Area("Plain", {0, 0, 0});
    struct Case {
        Vector3 point;
        bool inside;
    };
    // A new area reaches 0.5 from its middle along x and z. The border itself counts as inside,
    // and y is not looked at.
    for (const Case c : {Case{{0.5f, 0, 0}, true}, Case{{0, 3, 0}, true}, Case{{0.5f, 0, -0.5f}, true},
                         Case{{0.51f, 0, 0}, false}, Case{{0, 0, -0.51f}, false}})
        EXPECT_EQ(UnitPath::IsInside(*plain, c.point), c.inside) << c.point.x << " " << c.point.y << " " << c.point.z;

    // Turned a quarter about y, stretched twice along its x, 4 wide and 1 deep: 8 along world z, 1 along world x.
    UnitPathPosition* turned = Area("Turned", {10, 0, 5});
    // With the middle at {10, 0, 5}, inside means z from 1 to 9 and x from 9.5 to 10.5. The point
    // {12, 0, 5} would be inside if the turn were ignored.
    turned->Size = {4, 1};
    turned->GetTransform().SetEulerAngles({0, 90, 0});
    turned->GetTransform().SetLocalScale({2, 1, 1});
    for (const Case c : {Case{{10, 0, 8.9f}, true}, Case{{10, 0, 1.1f}, true}, Case{{10.45f, 0, 5}, true},
                         Case{{10, 0, 9.1f}, false}, Case{{10.6f, 0, 5}, false}, Case{{12, 0, 5}, false}})
        EXPECT_EQ(UnitPath::IsInside(*turned, c.point), c.inside) << c.point.x << " " << c.point.z;
}

TEST_F(UnitPathTest, PointsOfAnArea) {
    UnitPathPosition* area = Area("Yard", {10, 0, 0});
    area->Size = {2, 4};
    area->GetTransform().SetLocalScale({2, 2, 2});
    Object* target = Object::Create("Target");
    target->GetTransform().SetPosition({4, 0, 0});

    EXPECT_EQ(area->Center(), Vector3(10, 0, 0));
    EXPECT_EQ(area->GetPoint({1, 0, 1}, true, nullptr), Vector3(1, 0, 1));
    // Asked for in world space, the point is scaled and then moved: 10 + 1 × 2 = 12 along x and 1
    // × 2 = 2 along z.
    EXPECT_EQ(area->GetPoint({1, 0, 1}, false, nullptr), Vector3(12, 0, 2));
    EXPECT_EQ(area->GetPoint({1, 0, 1}, false, &target->GetTransform()), Vector3(12, 0, 2));
    // With a local result and a target, the world point is given in the target's frame: 12 - 4 =
    // 8. Without a target, as above, the local point comes back unchanged.
    EXPECT_EQ(area->GetPoint({1, 0, 1}, true, &target->GetTransform()), Vector3(8, 0, 2));

    random.QueueFloats({0.25f, 0.75f});  // across first, then along
    // Each draw is centred and stretched to the size: (0.25 - 0.5) × 2 = -0.5 across and (0.75 -
    // 0.5) × 4 = 1 along.
    EXPECT_EQ(area->GetRandomPoint(true, nullptr), Vector3(-0.5f, 0, 1));
    ASSERT_EQ(random.FloatDraws().size(), 2u);
    EXPECT_EQ(random.FloatDraws()[0].a, 0.0f);
    EXPECT_EQ(random.FloatDraws()[0].b, 1.0f);
    random.QueueFloats({1.0f, 0.0f});
    // The outermost draws reach a corner: 1 and -2 in the area's frame, doubled by the scale and
    // moved by 10 to give {12, 0, -4}.
    EXPECT_EQ(area->GetRandomPoint(false, nullptr), Vector3(12, 0, -4));

    EXPECT_EQ(area->Wait.Left, 2.0f);
    EXPECT_EQ(area->Wait.Right, 4.5f);
    EXPECT_EQ(area->StateChance, 0);
}

TEST_F(UnitPathTest, TheBehaviourBuildsItsGraphWhenCreatedAndSkipsBrokenTransitions) {
    UnitPathPosition* a = Area("A");
    UnitPathPosition* b = Area("B");
    Object* holder = Object::Create("Paths");
    // Kept inactive so that WalkPath can be filled before activation builds the graph from it.
    holder->SetActive(false);
    auto* behaviour = holder->AddComponent<UnitPathBehaviour>();
    behaviour->Path.WalkPath = {{TransitionType::Normal, a, nullptr}, {TransitionType::Normal, a, b}};
    EXPECT_TRUE(behaviour->Path.Nodes.empty());
    holder->SetActive(true);
    // The transition without an end is reported once and adds no connection, while the one after
    // it is still used.
    EXPECT_EQ(Names(behaviour->Path.Nodes), (Names_{"A", "B"}));
    EXPECT_EQ(Names(behaviour->Path.GetConnections(a, nullptr)), (Names_{"B"}));
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"a path transition lacks its start or its end area and is left out"});
}

TEST_F(UnitPathTest, ADestroyedAreaDropsOutOfTheQueries) {
    UnitPathPosition* a = Area("A");
    UnitPathPosition* b = Area("B", {5, 0, 0});
    UnitPathPosition* c = Area("C", {9, 0, 0});
    UnitPath path;
    path.WalkPath = {{TransitionType::Normal, a, b}, {TransitionType::Normal, a, c}};
    path.Init();
    // Init() is not called again, so the graph still holds the reference to B and the queries
    // themselves must pass over it.
    engine::DestroyNow(&b->Owner());
    EXPECT_EQ(Names(UnitPath::GetLeastUsers(path.GetConnections(a, nullptr))), (Names_{"C"}));
    // The point is B's own place. Of the areas left, C is 4 away and A is 5.
    EXPECT_EQ(path.GetNearest({5, 0, 0}), c);
    EXPECT_EQ(path.GetConnections(b, nullptr).size(), 0u);
}

TEST_F(UnitPathTest, BezierPathNodes) {
    Object* root = Object::Create("Route");
    root->GetTransform().SetPosition({1, 0, 0});
    auto* route = root->AddComponent<BezierPath>();
    for (int i = 0; i < 3; ++i) {
        Object* node = Object::Create("n" + std::to_string(i), root);
        // The position is local to the root, while indexing the route gives world positions: {1,
        // 0, 0} plus {0, 0, 2} for the third node.
        node->GetTransform().SetLocalPosition({0, 0, static_cast<float>(i)});
        route->Nodes.emplace_back(node);
    }
    EXPECT_EQ(route->Count(), 3u);
    EXPECT_EQ((*route)[2], Vector3(1, 0, 2));
    const auto reversed = route->ReverseNodes();
    ASSERT_EQ(reversed.size(), 3u);
    EXPECT_EQ(reversed[0]->Name(), "n2");
    EXPECT_EQ(reversed[2]->Name(), "n0");
    // ReverseNodes() returns a list of its own and leaves the order of the route alone.
    EXPECT_EQ(route->Nodes[0]->Name(), "n0");
}

}  // namespace
