/*
 * Checks how routes are prepared as PathData and how a Vehicle drives them, from its first placing
 * to summoning, sending, hurrying, turning and easing. The driving tests build a Route, make an
 * inactive vehicle, hang child objects on it and set its fields, and only then call Make, since
 * activation is when the vehicle prepares its routes. A drive advances as Frames or DriveHome
 * steps the runtime, so expected counts follow from frames of 0.125 s. Vehicle::Vehicles and
 * Helicopter::Loaded are static and outlive a test, so the fixture resets them around each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "tests/world/walkers/VehicleFixture.h"
#include "world/walkers/PathData.h"
#include "world/walkers/Vehicle.h"

using engine::Quaternion;
using engine::Vector3;
using vehicletest::Reactor;
using vehicletest::VehicleFixture;

namespace {

// Compares axis by axis, so a failure tells which coordinate is off. The default tolerance covers
// float rounding; positions after a drive need a wider one, because the vehicle stops a tenth of
// its last gap short of the route's end.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// How far the rotation is from a plain turn of `yaw` degrees about the vertical axis.
float OffYaw(Quaternion q, float yaw) {
    // Angle measures the whole difference between two rotations, so a stray pitch or roll fails a
    // check too, which comparing yaw alone would miss.
    return Quaternion::Angle(q, Quaternion::Euler(0.0f, yaw, 0.0f));
}

engine::Object& ObjectOf(Vehicle& vehicle) {
    return vehicle.engine::Behaviour::Owner();
}

// ---- the prepared routes ----

TEST_F(VehicleFixture, ThreeNodesGiveFiveControlPointsTheirRotationsAndTheLengthBetweenTheRealNodes) {
    BezierPath* route = Route({{0, 0, 0}, {3, 0, 0}, {3, 0, 4}}, nullptr, {0.0f, 90.0f, 180.0f});
    const PathData data(route->Nodes);

    ASSERT_EQ(data.Path.size(), 5u);
    // The outer control points are mirrored from the end nodes: 2 × (0,0,0) − (3,0,0) gives
    // (−3,0,0) and 2 × (3,0,4) − (3,0,0) gives (3,0,8). They shape the curve but add nothing to
    // the length, which is 3 + 4 = 7.
    const std::vector<Vector3> expected = {{-3, 0, 0}, {0, 0, 0}, {3, 0, 0}, {3, 0, 4}, {3, 0, 8}};
    for (size_t i = 0; i < expected.size(); ++i)
        ExpectNear(data.Path[i], expected[i], "control point " + std::to_string(i));
    EXPECT_FLOAT_EQ(data.Length, 7.0f);
    // x = i / 4 × 3 names the node stretch and the share of it.
    const std::vector<float> yaws = {0.0f, 67.5f, 135.0f, 180.0f, 180.0f};
    // For i = 1, x = 0.75 is three quarters of the way from 0 to 90 degrees, 67.5. For i = 3, x =
    // 2.25 lies past the last node, number 2, so the rotation stays at 180.
    ASSERT_EQ(data.Rotation.size(), 5u);
    for (size_t i = 0; i < yaws.size(); ++i)
        EXPECT_LT(OffYaw(data.Rotation[i], yaws[i]), 0.01f) << "rotation " << i;
    // The spline runs from the first real node to the last.
    ExpectNear(data.GetAtPos(0.0f).value(), {0, 0, 0}, "start");
    ExpectNear(data.GetAtPos(1.0f).value(), {3, 0, 4}, "end");
}

TEST_F(VehicleFixture, PlainPointsAreUnturnedAndMeasureAllTheirStretchesUnlessTheyAreASpline) {
    struct Case {
        bool spline;
        size_t controlPoints;
        float length;
    };
    const std::vector<Vector3> points = {{0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 5}};
    // Both cases measure 2 + 2 + 3 = 7. The flag adds one control point at each end, so four
    // points become six.
    for (const Case& c : {Case{false, 4, 7.0f}, Case{true, 6, 7.0f}}) {
        const PathData data(points, c.spline);
        EXPECT_EQ(data.Path.size(), c.controlPoints) << "spline " << c.spline;
        EXPECT_FLOAT_EQ(data.Length, c.length) << "spline " << c.spline;
        ASSERT_EQ(data.Rotation.size(), c.controlPoints);
        for (const Quaternion& r : data.Rotation)
            EXPECT_EQ(r, Quaternion::Identity());
    }
    // Without the flag the first and last points only shape the ends: the length still counts them.
    const PathData plain(points, false);
    // Positions run between the second and the second-last control point, here from (0,0,2) to
    // (2,0,2).
    ExpectNear(plain.GetAtPos(0.0f).value(), {0, 0, 2}, "plain start");
    ExpectNear(plain.GetAtPos(1.0f).value(), {2, 0, 2}, "plain end");

    PathData turned(points, true);
    turned.Rotate(30.0f);
    for (const Quaternion& r : turned.Rotation)
        EXPECT_LT(OffYaw(r, 30.0f), 0.01f);
    // An empty route has no position to give, so callers must check the optional before using it.
    EXPECT_FALSE(PathData({}, true).GetAtPos(0.5f).has_value());
}

TEST_F(VehicleFixture, InterpolationKeepsItsAmountBetweenTheTwoRotations) {
    const Quaternion a = Quaternion::Euler(0, 0, 0);
    const Quaternion b = Quaternion::Euler(0, 80, 0);
    // The amount is held to the range 0 to 1: half of 80 degrees is 40, an amount of 2 stops at b
    // and −1 stays at a.
    EXPECT_LT(OffYaw(Vehicle::Interp(a, b, 0.5f), 40.0f), 0.01f);
    EXPECT_LT(OffYaw(Vehicle::Interp(a, b, 2.0f), 80.0f), 0.01f);
    EXPECT_LT(OffYaw(Vehicle::Interp(a, b, -1.0f), 0.0f), 0.01f);
}

// ---- creation ----

TEST_F(VehicleFixture, ANewVehicleStandsAtTheStartOfItsRouteHomeWithItsRoutesPrepared) {
    BezierPath* in = Route({{1, 0, 1}, {4, 0, 1}, {4, 0, 5}});
    Vehicle* vehicle = MakeVehicle(in);
    // The children are in place before Make, so the vehicle can find them as it wakes. The reactor
    // sits on an inactive object and is still counted below; a search of active objects alone
    // would miss it.
    engine::Object* body = engine::Object::Create("body", &ObjectOf(*vehicle));
    auto* collider = body->AddComponent<engine::BoxCollider>();
    engine::Object* hidden = engine::Object::Create("hidden", &ObjectOf(*vehicle));
    hidden->SetActive(false);
    hidden->AddComponent<Reactor>();
    Make(*vehicle);

    ExpectNear(vehicle->GetTransform().Position(), {1, 0, 1}, "placed");
    EXPECT_FALSE(vehicle->Available);
    ASSERT_TRUE(vehicle->PathInCache && vehicle->PathOutCache);
    // Without a hurried route the hurried drive is the very record of the drive home.
    EXPECT_EQ(vehicle->PathSpeedUpCache, vehicle->PathInCache);
    // Without a route away the route home is driven backwards.
    ExpectNear(vehicle->PathOutCache->Path[1], {4, 0, 5}, "away starts at home");
    // Three nodes give five control points, so indexes 1 and 3 are the first and last real nodes;
    // 0 and 4 are the ends added beyond them.
    ExpectNear(vehicle->PathOutCache->Path[3], {1, 0, 1}, "away ends at the start");
    ASSERT_EQ(vehicle->Colliders.size(), 1u);
    EXPECT_EQ(vehicle->Colliders[0].Get(), collider);
    EXPECT_EQ(vehicle->Reactors.size(), 1u);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(VehicleFixture, WithoutARouteHomeAVehicleSaysSoAndPreparesNothing) {
    Vehicle* vehicle = MakeVehicle(nullptr);
    ObjectOf(*vehicle).GetTransform().SetPosition({2, 0, 2});
    Make(*vehicle);

    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Path is null"});
    EXPECT_FALSE(vehicle->PathInCache || vehicle->PathOutCache || vehicle->PathSpeedUpCache);
    ExpectNear(vehicle->GetTransform().Position(), {2, 0, 2}, "not moved");
    // With no prepared route these calls must start no drive and leave the vehicle where it was
    // put.
    vehicle->Summon();
    vehicle->PlayFirstAppearance();
    Frames(3);
    EXPECT_FALSE(vehicle->Available);
    EXPECT_FALSE(vehicle->pathRoutine.IsRunning());
    ExpectNear(vehicle->GetTransform().Position(), {2, 0, 2}, "nothing to follow");
}

TEST_F(VehicleFixture, EachClassKeepsItsFirstVehicleAndOnlyThatOneLeavesTheTable) {
    BezierPath* in = Route({{0, 0, 0}, {1, 0, 0}});
    Vehicle* first = MakeVehicle(in);
    Make(*first);
    Vehicle* second = MakeVehicle(in);
    Make(*second);
    int announced = 0;
    Helicopter::OnLoaded.Subscribe([&announced] { ++announced; });
    Helicopter* helicopter = MakeVehicle<Helicopter>(in);
    EXPECT_FALSE(Helicopter::Loaded);
    Make(*helicopter);

    EXPECT_TRUE(Helicopter::Loaded);
    EXPECT_EQ(announced, 1);
    // Three vehicles of two classes give two entries: the key is the exact class, so a Helicopter
    // does not take the place of a Vehicle.
    ASSERT_EQ(Vehicle::Vehicles.size(), 2u);
    EXPECT_EQ(Vehicle::Vehicles[typeid(Vehicle)].Get(), first);
    EXPECT_EQ(Vehicle::Vehicles[typeid(Helicopter)].Get(), helicopter);

    // The entry belongs to the first vehicle. Removing it by class, without comparing the vehicle,
    // would lose it here.
    engine::DestroyNow(&ObjectOf(*second));
    EXPECT_EQ(Vehicle::Vehicles[typeid(Vehicle)].Get(), first);
    engine::DestroyNow(&ObjectOf(*first));
    EXPECT_EQ(Vehicle::Vehicles.count(typeid(Vehicle)), 0u);
    EXPECT_EQ(Vehicle::Vehicles.count(typeid(Helicopter)), 1u);
}

// ---- driving ----

TEST_F(VehicleFixture, ADriveOfTenAtFiveTakesTwoSecondsAndItsLastFrameLeavesATenthOfTheGap) {
    BezierPath* in = Route({{0, 0, 0}, {10, 0, 0}});
    Vehicle* vehicle = MakeVehicle(in);
    engine::Object* under = engine::Object::Create("reactor", &ObjectOf(*vehicle));
    auto* reactor = under->AddComponent<Reactor>();
    Make(*vehicle);
    int returned = 0;
    vehicle->OnReturnEvent.Subscribe([&returned] { ++returned; });
    EXPECT_FLOAT_EQ(vehicle->PathInCache->Length, 10.0f);

    vehicle->Summon();
    // A step at every progress of 5 × 0.125 ÷ 10 from 0 to 1, seventeen, the first as the frame of preparation
    // ends.
    EXPECT_EQ(DriveHome(*vehicle), 17);
    // Each step adds 0.0625 to the progress, a value floats hold exactly, so sixteen additions
    // reach 1 without rounding and the count is exact.
    EXPECT_EQ(reactor->points.size(), 17u);
    EXPECT_EQ(returned, 1);
    ExpectNear(reactor->points.back(), {10, 0, 0}, "the route's end");
    // The last previous point is where the vehicle stood before its final step. A step closes nine
    // tenths of the gap to the route's point, so a gap of 0.6 would leave 0.06, and the drive
    // counts as finished all the same.
    const float lastGap = Vector3::Distance(reactor->previous.back(), {10, 0, 0});
    const float left = Vector3::Distance(vehicle->GetTransform().Position(), {10, 0, 0});
    EXPECT_GT(left, 0.0f);
    EXPECT_NEAR(left, 0.1f * lastGap, 1e-4f);
    // The route's rotations go to the hooks only: the vehicle keeps its own.
    EXPECT_EQ(vehicle->GetTransform().Rotation(), Quaternion::Identity());
}

TEST_F(VehicleFixture, AReactorHearsTheBeginEveryMoveAndTheEndInOrderTheLastReactorFirst) {
    engine::Object* parent = engine::Object::Create("garage");
    parent->GetTransform().SetPosition({5, 0, 5});
    BezierPath* in = Route({{5, 0, 5}, {6, 0, 5}, {6, 0, 7}});
    Vehicle* vehicle = MakeVehicle(in, nullptr, nullptr, parent);
    // Both reactors write to one list, so the order between them shows as well as the order within
    // each.
    std::vector<std::string> heard;
    Reactor* reactors[2];
    for (int i = 0; i < 2; ++i) {
        engine::Object* child = engine::Object::Create("reactor", &ObjectOf(*vehicle));
        reactors[i] = child->AddComponent<Reactor>();
        reactors[i]->heard = &heard;
        reactors[i]->tag = std::to_string(i);
    }
    Make(*vehicle);

    vehicle->Summon();
    DriveHome(*vehicle);

    ASSERT_GE(heard.size(), 6u);
    const size_t moves = reactors[0]->points.size();
    ASSERT_GT(moves, 1u);
    // Each reactor adds a begin, its moves and a done: 17 moves would make 2 × 19 = 38 entries.
    // After the two begins, move m fills entries 2 + 2m and 3 + 2m.
    ASSERT_EQ(heard.size(), 2 * (moves + 2));
    EXPECT_EQ(heard[0], "1 begin");
    EXPECT_EQ(heard[1], "0 begin");
    for (size_t m = 0; m < moves; ++m) {
        EXPECT_EQ(heard[2 + 2 * m], "1 move") << m;
        EXPECT_EQ(heard[3 + 2 * m], "0 move") << m;
    }
    EXPECT_EQ(heard[heard.size() - 2], "1 done");
    EXPECT_EQ(heard.back(), "0 done");
    // Reactors are given the vehicle's parent.
    EXPECT_EQ(reactors[0]->lastParent, &parent->GetTransform());
}

TEST_F(VehicleFixture, SentWithoutARouteAwayItDrivesTheRouteHomeBackwardsAndAtOnceComesBack) {
    BezierPath* in = Route({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}});
    Vehicle* vehicle = MakeVehicle(in);
    engine::Object* body = engine::Object::Create("body", &ObjectOf(*vehicle));
    auto* collider = body->AddComponent<engine::BoxCollider>();
    Make(*vehicle);
    vehicle->Summon();
    DriveHome(*vehicle);
    ASSERT_TRUE(vehicle->Available);
    EXPECT_TRUE(collider->Enabled());
    int returned = 0;
    // Subscribed after the first arrival, so the single return counted below is that of the round
    // trip.
    vehicle->OnReturnEvent.Subscribe([&returned] { ++returned; });

    vehicle->Send();
    EXPECT_TRUE(vehicle->IsGoingOut);
    EXPECT_FALSE(vehicle->Available);
    EXPECT_FALSE(collider->Enabled());
    // Keeps the closest approach to the far end, since the loop runs until the vehicle is home
    // again and the turning point would otherwise go unseen.
    float nearestToStart = 1e9f;
    int frames = 0;
    while (!vehicle->Available && frames++ < 400) {
        Frames(1);
        nearestToStart = std::min(nearestToStart, Vector3::Distance(vehicle->GetTransform().Position(), {0, 0, 0}));
        // Checked after the step, because the frame that brings the vehicle home also enables its
        // colliders again.
        if (!vehicle->Available) {
            EXPECT_FALSE(collider->Enabled()) << frames;
        }
    }
    EXPECT_TRUE(vehicle->Available);
    EXPECT_FALSE(vehicle->IsGoingOut);
    EXPECT_LT(nearestToStart, 0.05f);
    EXPECT_EQ(returned, 1);
    EXPECT_TRUE(collider->Enabled());
    ExpectNear(vehicle->GetTransform().Position(), {4, 0, 4}, "home", 0.05f);

    // Sending and summoning act only where they should.
    vehicle->Summon();
    EXPECT_FALSE(vehicle->pathRoutine.IsRunning());
    vehicle->Send();
    vehicle->Send();
    EXPECT_TRUE(vehicle->pathRoutine.IsRunning());
}

TEST_F(VehicleFixture, HurriedOnTheWayOutItTakesTheFastRouteHomeAndArrivesNoLongerHurried) {
    BezierPath* in = Route({{0, 0, 0}, {8, 0, 0}});
    BezierPath* hurried = Route({{0, 0, 6}, {8, 0, 6}, {8, 0, 0}});
    Vehicle* vehicle = MakeVehicle(in, nullptr, hurried);
    engine::Object* under = engine::Object::Create("reactor", &ObjectOf(*vehicle));
    auto* reactor = under->AddComponent<Reactor>();
    vehicle->SpeedFast = 20.0f;
    Make(*vehicle);
    vehicle->Summon();
    DriveHome(*vehicle);
    vehicle->Send();
    Frames(4);
    const Vector3 before = vehicle->GetTransform().Position();
    // Emptied so that the front entries below belong to the first step of the hurried drive and
    // not to the way out.
    reactor->points.clear();
    reactor->previous.clear();

    vehicle->SpeedUp(100.0f);
    EXPECT_TRUE(vehicle->IsSpeedUp);
    EXPECT_FALSE(vehicle->IsGoingOut);
    const int frames = DriveHome(*vehicle);
    // 14 long at 20 a second: progress of 2.5 ÷ 14 a frame, seven steps from 0 to 1 after the frame of
    // preparation, whose end lets the first step run in the same frame.
    EXPECT_EQ(frames, 7);
    ASSERT_FALSE(reactor->points.empty());
    ExpectNear(reactor->points.front(), {0, 0, 6}, "the hurried route's start");
    ExpectNear(reactor->previous.front(), before, "from where it was");
    // It closes nine tenths of the gap to the hurried start in one frame.
    ExpectNear(reactor->previous[1], Vector3::Lerp(before, {0, 0, 6}, 0.9f), "closing in");
    EXPECT_FALSE(vehicle->IsSpeedUp);
    EXPECT_TRUE(vehicle->Available);

    // Hurried at home, it only marks the next drive.
    vehicle->SpeedUp(0.0f);
    EXPECT_TRUE(vehicle->IsSpeedUp);
    EXPECT_FALSE(vehicle->pathRoutine.IsRunning());
}

TEST_F(VehicleFixture, SettingARouteHalfwayReplacesTheRunningDrive) {
    BezierPath* in = Route({{0, 0, 0}, {10, 0, 0}});
    // The two routes differ only in z, so an end at z = 3 shows which one was driven last.
    BezierPath* first = Route({{0, 0, 3}, {10, 0, 3}});
    Vehicle* vehicle = MakeVehicle(in);
    vehicle->PathFirst = first;
    Make(*vehicle);
    vehicle->Summon();
    Frames(6);

    vehicle->PlayFirstAppearance();
    DriveHome(*vehicle);
    ExpectNear(vehicle->GetTransform().Position(), {10, 0, 3}, "the first appearance's end", 0.1f);
    EXPECT_EQ(runtime.Routines().RunningCount(), 0u);
}

TEST_F(VehicleFixture, TurningTowardTheRouteEndsExactlyAtItsYaw) {
    BezierPath* in = Route({{0, 0, 0}, {5, 0, 0}, {5, 0, 5}});
    Vehicle* vehicle = MakeVehicle(in);
    Make(*vehicle);
    // The route sets out along +x, a yaw of 90, so 80 degrees are left to turn.
    vehicle->GetTransform().SetEulerAngles({0, 10, 0});

    vehicle->StartRoutine(vehicle->RotateTowardPathRoutine(*vehicle->PathInCache, false));
    Frames(2);
    const float halfway = vehicle->GetTransform().EulerAngles().y;
    EXPECT_GT(halfway, 10.0f);
    EXPECT_LT(halfway, 89.0f);
    // 80 degrees turn at 90 ÷ 81 of the way a second.
    Frames(8);
    // The whole turn takes 81 ÷ 90 = 0.9 s, or 7.2 frames, so the ten frames stepped are enough,
    // and the turn must land on 90 without overshooting.
    EXPECT_EQ(runtime.Routines().RunningCount(), 0u);
    EXPECT_NEAR(vehicle->GetTransform().EulerAngles().y, 90.0f, 1e-4f);
    EXPECT_LT(OffYaw(vehicle->GetTransform().Rotation(), 90.0f), 0.01f);

    vehicle->GetTransform().SetEulerAngles({0, 200, 0});
    vehicle->StartRoutine(vehicle->RotateTowardPathRoutine(*vehicle->PathInCache, true));
    // With the flag true the turn is complete as soon as the routine starts: no frame is stepped
    // before this check.
    EXPECT_NEAR(vehicle->GetTransform().EulerAngles().y, 90.0f, 1e-4f);
}

TEST_F(VehicleFixture, LeavingIsSlowAtItsStartAndArrivingSlowAtItsEnd) {
    BezierPath* in = Route({{0, 0, 0}, {1, 0, 0}});
    Vehicle* vehicle = MakeVehicle(in);
    Make(*vehicle);
    struct Case {
        bool out;
        float v;
        float expected;
    };
    // Sine in or out, then a quarter of the way back to the even pace.
    const float in01 = 1.0f - std::cos(0.1f * 3.14159265f / 2.0f);
    const float out09 = std::sin(0.9f * 3.14159265f / 2.0f);
    // Going out, 0.1 becomes 0.0123 by the sine and 0.0342 after the quarter step back; coming in,
    // 0.9 becomes 0.9877 and then 0.9658. A progress of 0 or 1 must come through unchanged, so
    // that a drive still meets its route's ends.
    for (const Case& c :
         {Case{true, 0.1f, in01 + (0.1f - in01) * 0.25f}, Case{false, 0.9f, out09 + (0.9f - out09) * 0.25f},
          Case{true, 1.0f, 1.0f}, Case{false, 0.0f, 0.0f}}) {
        vehicle->IsGoingOut = c.out;
        EXPECT_NEAR(vehicle->PathEasing(0.0f, 1.0f, c.v), c.expected, 1e-5f) << c.out << " " << c.v;
    }
    vehicle->IsGoingOut = true;
    EXPECT_LT(vehicle->EaseFunc(0.0f, 1.0f, 0.1f), 0.1f);
}

}  // namespace
