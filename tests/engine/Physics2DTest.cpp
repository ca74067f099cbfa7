/*
 * Drives a motorised wheel on a hinge through the 2D physics world and checks speed, drag, torque
 * limit, frame stepping and joint lifetime. Time moves only through Step or Advance, in fixed
 * steps of 0.02 seconds, so 50 steps make one second and a run can be repeated exactly. Angles and
 * angular speeds are in degrees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/physics/Body2D.h"
#include "engine/physics/Hinge2D.h"
#include "engine/physics/PhysicsWorld2D.h"

using namespace engine;

namespace {

// Member order matters: the body is built from the world and the axle from the body, and they are
// destroyed in reverse.
struct Wheel {
    PhysicsWorld2D world;
    Body2D body{world, Body2D::Kind::Dynamic, 3.0f, -2.0f};
    Hinge2D axle{body};
    Wheel() {
        body.SetMassAndInertia(2.0f, 0.5f);
        axle.SetMaxMotorTorque(200.0f);
    }
};

struct SpinResult {
    float rotation;
    float peak;
    long steps;
};

// The roulette's road: the motor runs for one second, then the wheel coasts on its drag and is braked gently once slow.
SpinResult Spin(float motorSpeed) {
    Wheel w;
    w.body.SetAngularDrag(0.6f);
    w.axle.SetMotorSpeed(motorSpeed);
    w.axle.SetUseMotor(true);
    float motorTime = 1.0f;
    float peak = 0.0f;
    // The bound only ends a run that never slows down; the normal way out is the break.
    for (int i = 0; i < 100000; ++i) {
        float speed = std::fabs(w.body.AngularVelocity());
        peak = std::max(peak, speed);
        if (motorTime > 0.0f) {
            motorTime -= w.world.FixedStep();
            // Switched off before the Step below, so that step already coasts.
            if (motorTime <= 0.0f) w.axle.SetUseMotor(false);
        } else {
            // From below 5 degrees per second each step also takes off a tenth; drag alone would
            // take much longer to reach 0.05.
            if (speed < 5.0f) w.body.SetAngularVelocity(w.body.AngularVelocity() * 0.9f);
            if (speed <= 0.05f) break;
        }
        w.world.Step();
    }
    return {w.body.Rotation(), peak, w.world.StepCount()};
}

}  // namespace

TEST(Physics2DTest, MotorisedHingeReachesItsSpeedAndHoldsTheAxle) {
    Wheel w;
    w.axle.SetMotorSpeed(720.0f);
    w.axle.SetUseMotor(true);
    for (int i = 0; i < 50; ++i)
        w.world.Step();
    EXPECT_NEAR(w.body.AngularVelocity(), 720.0f, 0.5f);
    // One second at full speed after the spin-up: about two turns.
    EXPECT_GT(w.body.Rotation(), 600.0f);
    EXPECT_NEAR(w.body.PositionX(), 3.0f, 1e-3f);
    EXPECT_NEAR(w.body.PositionY(), -2.0f, 1e-3f);
}

TEST(Physics2DTest, TorqueLimitSlowsTheSpinUp) {
    Wheel w;
    w.axle.SetMaxMotorTorque(5.0f);  // 10 degrees per second gained per second with inertia 0.5
    w.axle.SetMotorSpeed(720.0f);
    w.axle.SetUseMotor(true);
    for (int i = 0; i < 50; ++i)
        w.world.Step();
    // Torque 5 over inertia 0.5 gives 10 radians per second squared, so one second reaches about
    // 573 degrees per second, still short of the 720 asked for.
    EXPECT_NEAR(w.body.AngularVelocity(), 5.0f / 0.5f * 180.0f / 3.14159265f, 1.0f);
}

TEST(Physics2DTest, CoastingLosesSpeedByTheDragRule) {
    Wheel w;
    w.body.SetAngularDrag(2.0f);
    w.body.SetAngularVelocity(500.0f);
    float before = w.body.AngularVelocity();
    w.world.Step();
    // One step divides the speed by 1 + 0.02 * 2 = 1.04, so 500 becomes about 480.8.
    EXPECT_NEAR(w.body.AngularVelocity(), before / (1.0f + 0.02f * 2.0f), 1e-2f);
}

TEST(Physics2DTest, WheelCoastsToAStopWithTheSameNumbersOnEveryRun) {
    SpinResult a = Spin(900.0f);
    SpinResult b = Spin(900.0f);
    EXPECT_EQ(a.rotation, b.rotation);
    EXPECT_EQ(a.steps, b.steps);
    EXPECT_NEAR(a.peak, 900.0f, 1.0f);
    // Pinned figures of this spin; a change here means the simulation changed.
    EXPECT_NEAR(a.rotation, 2383.69f, 0.05f);
    EXPECT_EQ(a.steps, 526);
    SpinResult faster = Spin(1300.0f);
    EXPECT_GT(faster.rotation, a.rotation);
}

TEST(Physics2DTest, AdvanceRunsTheFixedStepsDueInAFrame) {
    PhysicsWorld2D world;
    int steps = 0;
    // Unused time carries over: 0.05 runs 2 steps and leaves 0.01, so the next 0.05 makes 0.06 and
    // runs 3. A 5 second frame is cut to 16 steps instead of 250, and negative time runs none.
    struct Case {
        float delta;
        int expected;
    } cases[] = {{0.05f, 2}, {0.05f, 3}, {0.01f, 0}, {0.01f, 1}, {0.0f, 0}, {5.0f, 16}, {-1.0f, 0}};
    for (const auto& c : cases) {
        int ran = world.Advance(c.delta, [&] { ++steps; });
        EXPECT_EQ(ran, c.expected) << "delta " << c.delta;
    }
    EXPECT_EQ(steps, world.StepCount());
}

TEST(Physics2DTest, MoveRotationTakesEffectAtTheNextStep) {
    Wheel w;
    w.body.MoveRotation(90.0f);
    EXPECT_NEAR(w.body.Rotation(), 0.0f, 1e-4f);
    w.world.Step();
    EXPECT_NEAR(w.body.Rotation(), 90.0f, 1e-3f);
}

TEST(Physics2DTest, JointOutlivingItsBodyIsDetachedNotDangling) {
    PhysicsWorld2D world;
    auto body = std::make_unique<Body2D>(world);
    Hinge2D axle(*body);
    EXPECT_TRUE(axle.IsAttached());
    // The body goes first here; the calls that follow must cope with a joint that has nothing to
    // act on.
    body.reset();
    EXPECT_FALSE(axle.IsAttached());
    axle.SetUseMotor(true);
    axle.SetMotorSpeed(10.0f);
    world.Step();
}
