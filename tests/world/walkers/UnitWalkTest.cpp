/*
 * Checks the walks of a single unit: to a point, through a list of points, strolling in a
 * rectangle, and along a spline, together with pausing and the building of a unit's look. Time is
 * advanced by hand, and results are read from the unit's state, from the stop reports of OnStop
 * and from the recording look. The central rule is how stops are reported: a walk that arrives or
 * is replaced reports once, disabling is silent, and a stop raised from inside a stop report
 * reaches no handler. Several tests start or cancel walks inside such a handler to hold that rule
 * in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/DataObject.h"
#include "tests/world/walkers/WalkersFixture.h"
#include "world/walkers/BezierPath.h"

using engine::Vector2;
using engine::Vector3;

namespace walkertest {
namespace {

// Counts the starts the walks ask for.
class CountingUnit : public Unit {
public:
    int starts = 0;
    // The base call is still needed after counting, as the walk's normal start happens there.
    void MoveStart(Vector3 destination) override {
        ++starts;
        Unit::MoveStart(destination);
    }
};

using UnitWalkTest = WalkersFixture;

TEST_F(UnitWalkTest, APointListStartsOnceWaitsBetweenPointsOnlyAndStopsOnceAtTheEnd) {
    engine::ScriptedRandom scripted;
    engine::RandomScope scope(scripted);
    // Three points have two gaps, so two waits of 1.5 seconds are queued. A wait after the last
    // point would show up as a third draw.
    scripted.QueueFloats({1.5f, 1.5f});
    auto* unit = MakeUnit<CountingUnit>();
    Heard heard;
    Listen(*unit, heard);
    EXPECT_TRUE(unit->Move(std::vector<Vector3>{{2, 0, 0}, {2, 0, 2}, {0, 0, 2}}));
    EXPECT_TRUE(unit->IsMoving);
    Seconds(20.0f);

    EXPECT_EQ(unit->starts, 1);
    EXPECT_EQ(heard.stops, 1);
    EXPECT_EQ(Look(*unit).stops, 1);
    ASSERT_EQ(scripted.FloatDraws().size(), 2u);
    for (const auto& draw : scripted.FloatDraws()) {
        // These are the bounds of the wait the unit asks for, whatever value the script returns.
        EXPECT_FLOAT_EQ(draw.a, 1.5f);
        EXPECT_FLOAT_EQ(draw.b, 4.5f);
    }
    // Arrival means being within a distance of the point, not exactly on it, so squared lengths
    // are compared with the unit's own limit.
    EXPECT_LT((unit->GetTransform().Position() - Vector3(0, 0, 2)).SqrMagnitude(), Unit::ArrivalSqrDistance);
    EXPECT_FALSE(unit->IsWalking());
    EXPECT_FALSE(unit->IsMoving);
    EXPECT_EQ(unit->MoveVector, Vector3::Zero());
}

TEST_F(UnitWalkTest, APointHalfAUnitAwayIsReachedAndOneSixTenthsAwayIsWalkedTo) {
    struct Case {
        float distance;
        bool steps;
    };
    // The arrival limit lies between the two distances, or between 0.25 and 0.36 when squared. The
    // near point is reported as reached without a single step.
    for (const Case c : {Case{0.5f, false}, Case{0.6f, true}}) {
        auto* unit = MakeUnit();
        Heard heard;
        Listen(*unit, heard);
        unit->Move(Vector3(c.distance, 0, 0));
        Frames(10);
        EXPECT_EQ(!heard.moves.empty(), c.steps) << c.distance;
        EXPECT_EQ(heard.stops, 1) << c.distance;
    }
}

TEST_F(UnitWalkTest, StoppingAnIdleUnitReportsNothingAndDisablingAWalkingOneStopsItSilently) {
    auto* unit = MakeUnit();
    Heard heard;
    Listen(*unit, heard);
    unit->StopWalking();
    EXPECT_EQ(heard.stops, 0);

    unit->Move(Vector3(5, 0, 0));
    Frames(4);
    ASSERT_TRUE(unit->IsWalking());
    // Disabling ends the walk and clears the flag without a report. The frames that follow show
    // that no late stop arrives either.
    unit->SetEnabled(false);
    EXPECT_FALSE(unit->IsWalking());
    EXPECT_FALSE(unit->IsMoving);
    Frames(3);
    EXPECT_EQ(heard.stops, 0);
}

TEST_F(UnitWalkTest, ANewRequestStopsTheRunningWalkWithItsStop) {
    auto* unit = MakeUnit();
    Heard heard;
    Listen(*unit, heard);
    unit->Move(Vector3(5, 0, 0));
    Frames(4);
    // The old walk is stopped inside this call, so its report is already counted before another
    // frame runs. The second stop belongs to the arrival.
    unit->Move(Vector3(0, 0, 3));
    EXPECT_EQ(heard.stops, 1);
    Seconds(6.0f);
    EXPECT_EQ(heard.stops, 2);
    EXPECT_LT((unit->GetTransform().Position() - Vector3(0, 0, 3)).SqrMagnitude(), Unit::ArrivalSqrDistance);
}

// A tutorial stage hears its unit arrive and sends it on at once, inside the stop report.
TEST_F(UnitWalkTest, AStopHandlerThatSendsTheUnitOnIsObeyedAndEachWalkStopsOnce) {
    auto* unit = MakeUnit();
    int stops = 0;
    unit->OnStop.Subscribe([&stops](Unit* u) {
        // The unit is sent on after the first stop alone; without the condition, later stops would
        // start further walks and the count would not settle at 2.
        if (++stops == 1) u->Move(Vector3(0, 0, 3));
    });
    unit->Move(Vector3(3, 0, 0));
    Seconds(4.0f);
    EXPECT_EQ(stops, 1);
    // The walk begun in the handler must survive the end of the report that started it. If the
    // finished walk cleared its state after calling the handlers, both checks would fail.
    EXPECT_TRUE(unit->IsWalking());
    EXPECT_TRUE(unit->IsMoving);
    Seconds(6.0f);
    EXPECT_EQ(stops, 2);
    EXPECT_FALSE(unit->IsWalking());
    EXPECT_LT((unit->GetTransform().Position() - Vector3(0, 0, 3)).SqrMagnitude(), Unit::ArrivalSqrDistance);
}

// The same stage, when the walk it hears stop was cut short by a new request from outside.
TEST_F(UnitWalkTest, AStopHandlerMovingTheUnitDuringAnOutsideRequestLeavesOneWalkRunning) {
    auto* unit = MakeUnit();
    int stops = 0;
    unit->OnStop.Subscribe([&stops](Unit* u) {
        if (++stops == 1) u->Move(Vector3(-3, 0, 0));
    });
    unit->Move(Vector3(3, 0, 0));
    Frames(3);
    // This request stops the first walk, whose handler at once sends the unit towards (-3, 0, 0).
    // The request then carries on and replaces that walk too, without a report for it. The two
    // stops are the walk cut short and the arrival at (0, 0, 3).
    unit->Move(Vector3(0, 0, 3));
    Seconds(8.0f);
    EXPECT_EQ(stops, 2);
    EXPECT_FALSE(unit->IsWalking());
    EXPECT_LT((unit->GetTransform().Position() - Vector3(0, 0, 3)).SqrMagnitude(), Unit::ArrivalSqrDistance);
}

TEST_F(UnitWalkTest, SubscriptionsMadeOrDroppedInAStopHandlerLastAndAStopRaisedInsideReachesNoOne) {
    auto* unit = MakeUnit();
    int once = 0;
    int later = 0;
    int outer = 0;
    // Declared ahead of the subscription because the handler captures it by reference and reads it
    // when it runs, by which time the token has been assigned.
    Callback<void(Unit*)>::Token self;
    self = unit->OnStop.Subscribe([&](Unit* u) {
        ++once;
        u->OnStop.Unsubscribe(self);
        // Added while the report is being delivered, so this handler is first called for the next
        // stop: later stays 0 after the first walk and becomes 1 after the second.
        u->OnStop.Subscribe([&later](Unit*) { ++later; });
    });
    unit->OnStop.Subscribe([&](Unit* u) {
        // On the second stop the handler only counts, so the inner walk is started a single time.
        if (++outer > 1) return;
        // A walk started and stopped at once from inside the report: its stop reaches nobody.
        u->Move(Vector3(2, 0, 0));
        u->StopWalking();
    });
    unit->Move(Vector3(1, 0, 0));
    Seconds(3.0f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(outer, 1);
    EXPECT_FALSE(unit->IsWalking());

    // A second, ordinary walk shows that the changes made inside the handler lasted: the dropped
    // handler stays silent, the added one is called, and reporting works again after the nested
    // stop.
    unit->Move(Vector3(0, 0, 1));
    Seconds(3.0f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(outer, 2);
}

TEST_F(UnitWalkTest, ATownspersonUnderAMovedParentArrivesAtTheWorldPointAndReportsIt) {
    engine::Object* parent = engine::Object::Create("Yard");
    parent->GetTransform().SetPosition({10, 0, 5});
    parent->GetTransform().SetEulerAngles({0, 30, 0});
    auto* unit = MakeUnit<TownUnit>({11, 0, 5}, parent);
    Heard heard;
    Listen(*unit, heard);
    unit->Move(Vector3(13, 0, 2));
    Seconds(8.0f);
    ASSERT_FALSE(heard.moves.empty());
    // The destination is reported as the world point that was asked for, not converted into the
    // frame of the moved and turned parent.
    EXPECT_EQ(heard.moves.front(), Vector3(13, 0, 2));
    EXPECT_EQ(Look(*unit).targets.front(), Vector3(13, 0, 2));
    EXPECT_LT((unit->GetTransform().Position() - Vector3(13, 0, 2)).SqrMagnitude(), Unit::ArrivalSqrDistance);
    EXPECT_EQ(heard.stops, 1);
    EXPECT_FALSE(unit->IsMoving);
}

TEST_F(UnitWalkTest, ALocalStrollDrawsInTheParentFrameAndArrivesInTheWorld) {
    engine::Object* parent = engine::Object::Create("Pen");
    parent->GetTransform().SetPosition({-20, 0, 8});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    auto* unit = MakeUnit({-20, 0, 8}, parent);
    unit->WaitMin = unit->WaitMax = 0.5f;
    std::vector<Vector3> arrivals;
    // Local positions are recorded because the rectangle is given in the parent's frame.
    unit->OnStop.Subscribe([&arrivals](Unit* u) { arrivals.push_back(u->GetTransform().LocalPosition()); });
    unit->MoveAround(Vector3(1, 0, 0), Vector2(2, 1));
    Seconds(60.0f);
    ASSERT_GE(arrivals.size(), 5u);
    // The rectangle is centred on (1, 0, 0) with size 2 by 1, so x runs from 0 to 2 and z from
    // -0.5 to 0.5. The parent's scale of 2 halves the arrival distance in local units: about 0.55
    // in the world becomes less than 0.3.
    for (const Vector3 local : arrivals) {
        // Within the rectangle in the parent's units, give or take the arrival distance in world units.
        EXPECT_LE(std::abs(local.x - 1.0f), 1.0f + 0.3f);
        EXPECT_LE(std::abs(local.z), 0.5f + 0.3f);
    }
}

TEST_F(UnitWalkTest, AWorldStrollStandsToTheEndOfALoopOfTheLooksAnimation) {
    auto* controller = engine::DataObject::Create<engine::AnimatorController>("stand");
    engine::AnimatorController::Layer layer;
    layer.name = "Base";
    layer.defaultState = "Idle";
    engine::AnimatorController::State idle;
    idle.name = "Idle";
    idle.length = 2.0f;
    idle.loop = true;
    layer.states.push_back(idle);
    controller->layers.push_back(layer);
    // The layer and its state are added before Prepare, and the animator receives the controller
    // after it.
    controller->Prepare();

    engine::Object* object = engine::Object::Create("Walker");
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(controller);
    auto* unit = object->AddComponent<Unit>();
    unit->appearance = object->AddComponent<ProbeLook>();
    // Puts the animation 1.5 seconds into its loop of 2 seconds.
    animator->Evaluate(1.5f);

    engine::ScriptedRandom scripted;
    engine::RandomScope scope(scripted);
    scripted.QueueFloat(3.2f);
    // From 1.5, a stand of 6.5 seconds ends at 8.0, the close of the fourth loop: the remaining
    // 0.5 and three full loops. The drawn 3.2 by itself would end at 4.7, in the middle of a loop.
    EXPECT_NEAR(unit->GetRandomWaitTime(), 6.5f, 1e-4f);

    // Without an animation the stand time is a plain draw.
    auto* plain = MakeUnit();
    scripted.QueueFloat(2.5f);
    EXPECT_FLOAT_EQ(plain->GetRandomWaitTime(), 2.5f);
}

TEST_F(UnitWalkTest, AWorldStrollUnderATurnedParentArrivesInsideTheWorldRectangle) {
    engine::Object* parent = engine::Object::Create("Building");
    parent->GetTransform().SetPosition({7, 0, -4});
    parent->GetTransform().SetEulerAngles({0, 45, 0});
    parent->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    auto* unit = MakeUnit({7, 0, -4}, parent);
    unit->WaitMin = unit->WaitMax = 0.3f;
    std::vector<Vector3> arrivals;
    unit->OnStop.Subscribe([&arrivals](Unit* u) { arrivals.push_back(u->GetTransform().Position()); });
    // Centre and size are meant in world axes: x from 7 to 9 and z from -4.5 to -1.5. Had the
    // parent's turn of 45 degrees or its scale been applied, arrivals would fall outside.
    unit->MoveAroundGlobal(Vector3(8, 0, -3), Vector2(2, 3));
    Seconds(60.0f);
    ASSERT_GE(arrivals.size(), 5u);
    for (const Vector3 at : arrivals) {
        EXPECT_LE(std::abs(at.x - 8.0f), 1.0f + 0.55f);
        EXPECT_LE(std::abs(at.z + 3.0f), 1.5f + 0.55f);
    }
}

TEST_F(UnitWalkTest, ASplineWalkThatRisesAndLandsRaisesDustTwiceAndEndsWithOneStop) {
    engine::Object* hop = engine::Object::Create("Hop");
    auto* path = hop->AddComponent<BezierPath>();
    // The middle node rises to 1.2 between level ones, which gives one take-off and one landing.
    // With the offset added below, the path runs from x 5 to x 9.
    const std::vector<Vector3> nodes{{0, 0, 0}, {1, 0, 0}, {2, 1.2f, 0}, {3, 0, 0}, {4, 0, 0}};
    for (const Vector3 at : nodes) {
        engine::Object* node = engine::Object::Create("Node", hop);
        node->GetTransform().SetPosition(at + Vector3(5, 0, 5));
        path->Nodes.emplace_back(node);
    }
    auto* unit = MakeUnit({-3, 0, -3});
    Heard heard;
    Listen(*unit, heard);
    // A pause this long would hold a walk to a point for the whole test; the spline walk goes on
    // regardless.
    unit->Pause(100.0f);
    unit->Move(path);
    Frames(2);
    // The unit is put on the first node at once, without walking there from its starting place.
    EXPECT_EQ(unit->GetTransform().Position(), Vector3(5, 0, 5));
    Seconds(15.0f);

    ASSERT_EQ(effects.played.size(), 2u);
    for (const auto& dust : effects.played) {
        EXPECT_EQ(dust.name, "DustSmall");
        // The dust lies on the ground at height 0, even if the unit is already slightly above it.
        EXPECT_EQ(dust.position.y, 0.0f);
    }
    EXPECT_LT(effects.played[0].position.x, effects.played[1].position.x);
    EXPECT_EQ(heard.stops, 1);
    EXPECT_FALSE(unit->IsWalking());
    EXPECT_LT(unit->GetTransform().Position().x, 9.5f);
    EXPECT_GT(unit->GetTransform().Position().x, 7.0f);
}

TEST_F(UnitWalkTest, CreateBuildsARootWithTheLookABubbleNodeAndALeftDisabledUnit) {
    engine::Object* prefab = engine::Object::Create("Figure");
    prefab->AddComponent<UnitAppearance2D>();
    prefab->SetActive(false);
    auto* unit = Unit::Create<TownUnit>(*prefab);
    ASSERT_NE(unit, nullptr);
    // The new unit comes back disabled, so whoever creates it has to enable it.
    EXPECT_FALSE(unit->Enabled());
    engine::Object& root = unit->Owner();
    // The node is looked up by this exact spelling.
    engine::Object* node = root.Find("appearence");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(unit->appearanceNode.Get(), node);
    ASSERT_NE(unit->appearance.Get(), nullptr);
    EXPECT_TRUE(unit->appearance->Owner().IsChildOf(*node));
    engine::Object* bubble = unit->bubbleNode.Get();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->Name(), "bubble node");
    EXPECT_EQ(bubble->Parent(), &root);
    EXPECT_EQ(bubble->GetTransform().LocalPosition(), Vector3(0, 2, 0));

    // Left disabled, a pause starts no timer that would end it.
    unit->Pause(0.2f);
    Frames(5);
    EXPECT_TRUE(unit->IsPaused);
}

TEST_F(UnitWalkTest, APauseHoldsAPointWalkAndEndsAfterItsSeconds) {
    auto* unit = MakeUnit();
    unit->Move(Vector3(4, 0, 0));
    Frames(3);
    unit->Pause(1.0f);
    // Read after the pause with no frame in between, so it is the place where the unit must stay.
    const Vector3 held = unit->GetTransform().Position();
    Frames(5);
    EXPECT_EQ(unit->GetTransform().Position(), held);
    // Thirteen frames in all outlast the pause of one second, and the walk then resumes by itself
    // towards the same point.
    Frames(8);
    EXPECT_FALSE(unit->IsPaused);
    EXPECT_GT(unit->GetTransform().Position().x, held.x);
}

}  // namespace
}  // namespace walkertest

namespace walkertest {
namespace {

// A figure that is its own look is not destroyed when its look is set up again.
TEST_F(UnitWalkTest, AUnitThatIsItsOwnLookKeepsItsObjectWhenTheLookIsSetUpAgain) {
    engine::Object* object = engine::Object::Create("Hen");
    auto* unit = object->AddComponent<Unit>();
    // With no look assigned, the unit takes its own object as both look and look node.
    unit->InitManual();
    ASSERT_NE(unit->appearance.Get(), nullptr);
    EXPECT_EQ(&unit->appearance->Owner(), object);
    EXPECT_EQ(unit->appearanceNode.Get(), object);
    // Dropping the look must not destroy the object it sits on, because here that object carries
    // the unit too.
    unit->SetupAppearance(nullptr);
    // Frames pass before the lookup so that a destruction put off to the end of a frame would
    // show.
    Frames(2);
    ASSERT_EQ(runtime.Find("Hen"), object);
    EXPECT_EQ(unit->appearance.Get(), nullptr);
    // Called without an argument, the set-up finds a look on the unit's own object again.
    unit->SetupAppearance();
    Frames(2);
    EXPECT_EQ(runtime.Find("Hen"), object);
    EXPECT_NE(unit->appearance.Get(), nullptr);
}

}  // namespace
}  // namespace walkertest
