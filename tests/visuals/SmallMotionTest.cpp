/*
 * Steps a runtime by hand and compares object transforms with poses worked out beforehand. Where a
 * component acts on activation, its object is set up while inactive, so the fields and the
 * starting pose are in place before it first runs. Random draws come from a scripted source, which
 * makes the offsets exact.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/time/Random.h"
#include "visuals/RandomOffset.h"
#include "visuals/Rotator.h"
#include "visuals/Rotator3D.h"
#include "visuals/TransformResetter.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

void ExpectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

void ExpectSameTurn(Quaternion got, Quaternion want) {
    EXPECT_NEAR(Quaternion::Angle(got, want), 0.0f, 0.01f);
}

// Declaration order matters: the runtime exists before the parent object is created, and the
// scripted random before the scope that refers to it. Destruction runs the other way round.
class SmallMotionTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    engine::ScriptedRandom random;
    engine::RandomScope randomScope{random};
    engine::Object* parent = engine::Object::Create("Parent");
};

TEST_F(SmallMotionTest, ARandomOffsetMovesItsObjectOnceInTheWorldWithinTheBoundsAndGoes) {
    parent->GetTransform().SetLocalScale({2, 2, 2});
    // With the parent's scale of 2 and x of 10, the child's local (1, 1, 1) is (12, 2, 2) in the
    // world. An offset added in local space would be doubled and miss the expected (13, 0, 2.25).
    parent->GetTransform().SetPosition({10, 0, 0});
    engine::Object* tree = engine::Object::Create("Tree", parent);
    tree->SetActive(false);
    tree->GetTransform().SetLocalPosition({1, 1, 1});
    tree->AddComponent<RandomOffset>()->MaxOffset = {1, 2, 0.5f};
    // Queued before the activation because the draws happen inside SetActive(true), one per axis
    // in the order x, y, z.
    random.QueueFloats({1, -2, 0.25f});
    tree->SetActive(true);
    ExpectNear(tree->GetTransform().Position(), {12 + 1, 2 - 2, 2 + 0.25f});
    ASSERT_EQ(random.FloatDraws().size(), 3u);
    EXPECT_EQ(random.FloatDraws()[0].a, -1.0f);
    EXPECT_EQ(random.FloatDraws()[0].b, 1.0f);
    EXPECT_EQ(random.FloatDraws()[1].a, -2.0f);
    EXPECT_EQ(random.FloatDraws()[2].b, 0.5f);
    runtime.Step(0.02f);
    EXPECT_EQ(tree->GetComponent<RandomOffset>(), nullptr);

    // With no bounds set, the default must leave the position exactly as it was, and the component
    // still goes.
    engine::Object* still = engine::Object::Create("Still");
    still->GetTransform().SetPosition({3, 4, 5});
    still->AddComponent<RandomOffset>();
    runtime.Step(0.02f);
    EXPECT_EQ(still->GetTransform().Position(), Vector3(3, 4, 5));
    EXPECT_EQ(still->GetComponent<RandomOffset>(), nullptr);
}

TEST_F(SmallMotionTest, RotatorsTurnAboutTheirOwnAxesOnlyWhileEnabled) {
    // The turned parent and the tilted start keep the axes apart: a turn about a parent or world
    // axis would not equal start multiplied on the right by the expected rotation.
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    engine::Object* wheel = engine::Object::Create("Wheel", parent);
    engine::Object* globe = engine::Object::Create("Globe", parent);
    const Quaternion start = Quaternion::Euler(10, 0, 0);
    wheel->GetTransform().SetLocalRotation(start);
    globe->GetTransform().SetLocalRotation(start);
    auto* rotator = wheel->AddComponent<Rotator>();
    EXPECT_FLOAT_EQ(rotator->RotationSpeed, 15.0f);
    auto* rotator3D = globe->AddComponent<Rotator3D>();
    EXPECT_EQ(rotator3D->RotationSpeed, Vector3(0, 0, 15));
    rotator->RotationSpeed = 90.0f;
    rotator3D->RotationSpeed = {0, 45, 0};
    // The first turn took the enable's frame, which had no time yet.
    for (int i = 0; i < 10; ++i)
        runtime.Step(0.1f);
    ExpectSameTurn(wheel->GetTransform().LocalRotation(), start * Quaternion::Euler(0, 0, 90));
    ExpectSameTurn(globe->GetTransform().LocalRotation(), start * Quaternion::Euler(0, 45, 0));

    // One is stopped through its component, the other through its object. Both baselines are read
    // after the long step and the reactivation, so the turn made on reactivation is already in
    // globeBack and only the last step counts: 45 * 0.2 = 9.
    rotator->SetEnabled(false);
    globe->SetActive(false);
    runtime.Step(0.5f);
    globe->SetActive(true);
    const Quaternion wheelStopped = wheel->GetTransform().LocalRotation();
    const Quaternion globeBack = globe->GetTransform().LocalRotation();
    runtime.Step(0.2f);
    ExpectSameTurn(wheel->GetTransform().LocalRotation(), wheelStopped);
    // Enabling again turns at once by the frame's time, as the first turn of any routine does.
    ExpectSameTurn(globe->GetTransform().LocalRotation(), globeBack * Quaternion::Euler(0, 9, 0));
}

TEST_F(SmallMotionTest, ATransformResetterRestoresOnlyWhatItsFlagsName) {
    struct Case {
        bool position, rotation, scale;
    };
    const Case cases[] = {{false, false, false}, {true, false, false}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << c.rotation << c.scale);
        engine::Object* badge = engine::Object::Create("Badge", parent);
        // The pose given while inactive is the one to be restored. Switching the object off and on
        // after the move must bring back the flagged parts and leave the others as moved.
        badge->SetActive(false);
        badge->GetTransform().SetLocalPosition({1, 2, 3});
        badge->GetTransform().SetLocalEulerAngles({0, 0, 30});
        badge->GetTransform().SetLocalScale({2, 2, 2});
        auto* resetter = badge->AddComponent<TransformResetter>();
        resetter->ResetPosition = c.position;
        resetter->ResetRotation = c.rotation;
        resetter->ResetScale = c.scale;
        badge->SetActive(true);

        const Vector3 movedTo{7, 7, 7};
        const Quaternion turnedTo = Quaternion::Euler(0, 90, 0);
        badge->GetTransform().SetLocalPosition(movedTo);
        badge->GetTransform().SetLocalRotation(turnedTo);
        badge->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
        badge->SetActive(false);
        badge->SetActive(true);
        ExpectNear(badge->GetTransform().LocalPosition(), c.position ? Vector3(1, 2, 3) : movedTo);
        ExpectSameTurn(badge->GetTransform().LocalRotation(), c.rotation ? Quaternion::Euler(0, 0, 30) : turnedTo);
        ExpectNear(badge->GetTransform().LocalScale(), c.scale ? Vector3(2, 2, 2) : Vector3(0.5f, 0.5f, 0.5f));
    }
}

}  // namespace
