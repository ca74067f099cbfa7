/*
 * Checks how objects are turned towards the camera and moved in depth relative to it. A Billboard
 * does its work when it is enabled or given a new parent, while BillboardRealtime follows the
 * camera in every stepped frame. DepthFlatten acts as soon as it is added to an active object, and
 * DepthOffset is applied by a call. Each fixture first creates a camera tagged as the main one,
 * because the components look it up themselves. Where a component reads its settings on enabling,
 * its object is kept inactive until they are set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "visuals/Billboard.h"
#include "visuals/BillboardRealtime.h"
#include "visuals/DepthFlatten.h"
#include "visuals/DepthOffset.h"

namespace {

// A billboard turns when it is enabled and when its own parent changes, and at no other time: not when the camera
// or an ancestor turns, and not when an ancestor moves to a new parent.
class BillboardTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    engine::Object* cameraObject = engine::Object::Create("Camera");
    engine::Object* parent = engine::Object::Create("Farm");
    engine::Object* picture = engine::Object::Create("Picture", parent);

    // The camera is complete before the Billboard is added, since adding it to an active object
    // enables it and turns the picture straight away.
    BillboardTest() {
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform().SetEulerAngles({30, 225, 0});
        cameraObject->AddComponent<engine::Camera>();
        picture->AddComponent<Billboard>();
    }
    engine::Quaternion Facing() const { return cameraObject->GetComponent<engine::Camera>()->FacingRotation(); }
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product. The tolerance of 1e-5 lets through a difference of about half a degree.
    static bool Same(const engine::Quaternion& a, const engine::Quaternion& b) {
        return 1.0f - std::abs(engine::Quaternion::Dot(a, b)) < 1e-5f;
    }
};

TEST_F(BillboardTest, TurnsAtEnableAndAtItsOwnNewParentOnly) {
    runtime.Step(0.02f);
    const engine::Quaternion first = Facing();
    EXPECT_TRUE(Same(picture->GetTransform().Rotation(), first));

    cameraObject->GetTransform().SetEulerAngles({40, 200, 10});
    runtime.Step(0.02f);
    EXPECT_TRUE(Same(picture->GetTransform().Rotation(), first)) << "the camera turned";

    // The local rotation is compared bit by bit below. Any rewrite by the billboard would show,
    // even one that rounding alone tells apart, while the world rotation is free to change with
    // the ancestors.
    const engine::Quaternion local = picture->GetTransform().LocalRotation();
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    engine::Object* grandparent = engine::Object::Create("Island");
    grandparent->GetTransform().SetEulerAngles({0, 45, 0});
    // Passing false keeps the local transform, so the picture's world rotation really changes with
    // its ancestors and a turn back to the camera could not go unnoticed.
    parent->SetParent(grandparent, false);
    runtime.Step(0.02f);
    const engine::Quaternion a = picture->GetTransform().LocalRotation();
    EXPECT_EQ(std::memcmp(&a, &local, sizeof a), 0) << "an ancestor turned and moved";

    engine::Object* other = engine::Object::Create("Other farm");
    other->GetTransform().SetEulerAngles({0, 45, 0});
    // No frame is stepped after this call: the turn has to happen within SetParent itself. The
    // camera has turned since the first check, so the picture must pick up the new facing.
    picture->SetParent(other, false);
    EXPECT_TRUE(Same(picture->GetTransform().Rotation(), Facing())) << "its own new parent";

    // A copy under a turned parent turns for its own place, not the original's.
    engine::Object* copy = engine::Object::Instantiate(*picture, parent);
    copy->SetActive(true);
    EXPECT_TRUE(Same(copy->GetTransform().Rotation(), Facing()));
}

}  // namespace

namespace {

// Takes the absolute dot product because opposite quaternions describe the same rotation. The
// depth tests further down use it too, as the unnamed namespaces of one source file are one and
// the same.
bool Near(const engine::Quaternion& a, const engine::Quaternion& b) {
    return 1.0f - std::abs(engine::Quaternion::Dot(a, b)) < 1e-5f;
}

// The camera is rolled by 15 degrees, and Facing is written out as plain angles without that roll
// instead of being asked from the camera. The expected values therefore do not lean on the
// engine's own calculation, but they hold only while the camera keeps its pitch of 30 and yaw of
// 225.
class BillboardRulesTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    engine::Object* cameraObject = engine::Object::Create("Camera");
    engine::Camera* camera = nullptr;

    BillboardRulesTest() {
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform().SetEulerAngles({30, 225, 15});
        camera = cameraObject->AddComponent<engine::Camera>();
    }
    engine::Quaternion Facing() const { return engine::Quaternion::Euler(30, 225, 0); }

    Billboard* Place(engine::Vector3 position, bool enabled = true) {
        engine::Object* object = engine::Object::Create("Tree");
        object->GetTransform().SetPosition(position);
        // FlipRandom is read when the billboard is enabled, so the object has its place and the
        // flag before it becomes active.
        object->SetActive(false);
        auto* billboard = object->AddComponent<Billboard>();
        billboard->FlipRandom = true;
        object->SetActive(enabled);
        return billboard;
    }
};

TEST_F(BillboardRulesTest, ARandomFlipFollowsThePlaceAndNeverMirrorsANegativeOne) {
    struct Case {
        engine::Vector3 position;
        bool mirrored;
    };
    // A thousandth of a unit is enough to change the answer: (0.001, 0.001) is mirrored, (0.002,
    // 0.001) and (0, 0.001) are not. Making either coordinate of the mirrored place negative gives
    // an unmirrored one.
    const Case cases[] = {
        {{0, 0, 0}, false},           {{0.001f, 0.001f, 0}, true},   {{0, 0.001f, 0}, false},
        {{0.002f, 0.001f, 0}, false}, {{-0.001f, 0.001f, 0}, false}, {{0.001f, -0.001f, 0}, false},
        {{-3, -7, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << ", " << c.position.y);
        Billboard* billboard = Place(c.position);
        EXPECT_EQ(billboard->GetFlipped(), c.mirrored);
        EXPECT_EQ(billboard->GetFlipped(), c.mirrored) << "the same place, the same answer";
        // A half turn, since the tree is not mirrored by scale.
        const engine::Quaternion expected = c.mirrored ? Facing() * engine::Quaternion::Euler(0, 180, 0) : Facing();
        EXPECT_TRUE(Near(billboard->GetTransform().Rotation(), expected));
        EXPECT_GT(billboard->GetTransform().LocalScale().x, 0.0f);
    }
}

// By default the result is a world rotation without the camera's roll, whatever the parent's own
// roll of 40 degrees.
TEST_F(BillboardRulesTest, TheCamerasRollIsLeftOutAndWithoutNullifyZTheLocalRollToo) {
    engine::Object* parent = engine::Object::Create("Parent");
    parent->GetTransform().SetEulerAngles({0, 0, 40});
    engine::Object* child = engine::Object::Create("Child", parent);
    Billboard::ApplyBillboardRotation(child->GetTransform(), camera);
    EXPECT_TRUE(Near(child->GetTransform().Rotation(), Facing()));
    // The last argument switches NullifyZ off. Now the local roll is cleared instead, so the child
    // takes on the roll of its parent in the world.
    Billboard::ApplyBillboardRotation(child->GetTransform(), camera, false, false, false);
    EXPECT_NEAR(child->GetTransform().LocalEulerAngles().z, 0.0f, 1e-3f);

    cameraObject->GetTransform().SetEulerAngles({30, 225, 0});
    const engine::Quaternion exact = cameraObject->GetTransform().Rotation();
    // Without a camera argument the main camera is used. The parent still had its own roll of 40
    // degrees, so matching the camera proves that it was turned.
    Billboard::ApplyBillboardRotation(parent->GetTransform(), nullptr);
    EXPECT_TRUE(Near(parent->GetTransform().Rotation(), exact)) << "a camera without roll gives its rotation";

    engine::Object* other = engine::Object::Create("Other");
    other->GetTransform().SetLocalScale({-2, 3, 1});
    // This form takes a rotation instead of a camera. It drops the given roll of 30 as well and
    // flips by a half turn, but leaves the scale of -2 alone, where the form with a camera would
    // make it 2.
    Billboard::ApplyBillboardRotation(other->GetTransform(), engine::Quaternion::Euler(10, 20, 30), true, false);
    EXPECT_TRUE(Near(other->GetTransform().Rotation(),
                     engine::Quaternion::Euler(10, 20, 0) * engine::Quaternion::Euler(0, 180, 0)));
    EXPECT_EQ(other->GetTransform().LocalScale(), engine::Vector3(-2, 3, 1)) << "a turn to a rotation keeps the scale";
}

TEST_F(BillboardRulesTest, TheMirrorRules) {
    struct Case {
        const char* name;
        engine::Vector3 scale;
        bool flip, flipWithScale;
        engine::Vector3 scaleAfter;
        bool halfTurn;
    };
    // A flip by scale makes x negative and the other axes positive, so {2, 1, -1} becomes {-2, 1,
    // 1}. A flip by half turn makes all three positive and turns the object instead. Without a
    // flip, the sign of x decides: a negative x has the whole scale made positive, while {2, -1,
    // 1} stays as it is, negative y included.
    const Case cases[] = {
        {"mirrored by scale already", {-2, -1, 1}, true, true, {-2, 1, 1}, false},
        {"mirrored by scale", {2, 1, -1}, true, true, {-2, 1, 1}, false},
        {"by a half turn", {-2, 1, 1}, true, false, {2, 1, 1}, true},
        {"no flip clears a mirror", {-2, -1, 1}, false, false, {2, 1, 1}, false},
        {"no flip leaves a plain scale", {2, -1, 1}, false, true, {2, -1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Object* object = engine::Object::Create("Sprite");
        object->GetTransform().SetLocalScale(c.scale);
        Billboard::ApplyBillboardRotation(object->GetTransform(), camera, c.flip, c.flipWithScale);
        EXPECT_EQ(object->GetTransform().LocalScale(), c.scaleAfter);
        EXPECT_TRUE(Near(object->GetTransform().Rotation(),
                         c.halfTurn ? Facing() * engine::Quaternion::Euler(0, 180, 0) : Facing()));
    }
}

// The flags and the scale hold the mirror in turn. Enabling applies the flags to the scale, so a
// mirror without flags is lost. Disabling reads the scale back into the flags, so a mirror made
// while enabled returns later, even if the scale was reset to 1 in between.
TEST_F(BillboardRulesTest, AScaleMirrorSurvivesADisableAndAnUnflaggedOneIsClearedAtEnable) {
    engine::Object* object = engine::Object::Create("Tree");
    object->SetActive(false);
    object->GetTransform().SetLocalScale({-1, 1, 1});
    auto* billboard = object->AddComponent<Billboard>();
    object->SetActive(true);
    EXPECT_TRUE(billboard->initialized);
    EXPECT_EQ(object->GetTransform().LocalScale().x, 1.0f) << "neither flag: the mirror goes";
    EXPECT_FALSE(billboard->Flip);

    object->GetTransform().SetLocalScale({-1, 1, 1});
    object->SetActive(false);
    EXPECT_TRUE(billboard->Flip);
    EXPECT_TRUE(billboard->FlipWithScale);
    object->GetTransform().SetLocalScale({1, 1, 1});
    object->SetActive(true);
    EXPECT_EQ(object->GetTransform().LocalScale().x, -1.0f) << "mirrored by scale again";
}

TEST_F(BillboardRulesTest, ANewParentTurnsAnEnabledBillboardOnlyAndNoCameraLeavesItAlone) {
    engine::Object* parent = engine::Object::Create("Farm");
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    engine::Object* enabled = engine::Object::Create("Enabled");
    enabled->AddComponent<Billboard>();
    engine::Object* disabled = engine::Object::Create("Disabled");
    // Only the component is disabled, the object stays active. Adding it had already turned the
    // object, so the test angles are set afterwards.
    disabled->AddComponent<Billboard>()->SetEnabled(false);
    disabled->GetTransform().SetEulerAngles({1, 2, 3});
    enabled->SetParent(parent, true);
    disabled->SetParent(parent, true);
    EXPECT_TRUE(Near(enabled->GetTransform().Rotation(), Facing()));
    EXPECT_TRUE(Near(disabled->GetTransform().Rotation(), engine::Quaternion::Euler(1, 2, 3)));

    // Rotate without a camera asks for the one drawing now: outside drawing there is none.
    enabled->GetTransform().SetEulerAngles({1, 2, 3});
    // Rotate does not fall back on the main camera, although one exists here, so the angles stay
    // at 1, 2, 3.
    enabled->GetComponent<Billboard>()->Rotate();
    EXPECT_TRUE(Near(enabled->GetTransform().Rotation(), engine::Quaternion::Euler(1, 2, 3)));
    engine::Camera::SetCurrent(camera);
    enabled->GetComponent<Billboard>()->Rotate();
    // The current camera is set through a static call and would outlast this test, so it is
    // cleared as soon as Rotate has used it.
    engine::Camera::SetCurrent(nullptr);
    EXPECT_TRUE(Near(enabled->GetTransform().Rotation(), Facing()));

    camera->SetEnabled(false);
    enabled->GetTransform().SetEulerAngles({1, 2, 3});
    // Writing the property runs the enable step, which finds no enabled camera. The flag is stored
    // all the same, and the rotation is left alone.
    enabled->GetComponent<Billboard>()->SetUseWarmup(true);
    EXPECT_TRUE(enabled->GetComponent<Billboard>()->UseWarmup());
    EXPECT_TRUE(Near(enabled->GetTransform().Rotation(), engine::Quaternion::Euler(1, 2, 3)));
    camera->SetEnabled(true);
    enabled->GetComponent<Billboard>()->SetUseWarmup(false);
    EXPECT_TRUE(Near(enabled->GetTransform().Rotation(), Facing())) << "writing the property runs the enable step";
}

}  // namespace

namespace {

class DepthTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    engine::Object* cameraObject = engine::Object::Create("Camera");
    engine::Camera* camera = nullptr;

    DepthTest() {
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform().SetPosition({0, 20, -20});
        cameraObject->GetTransform().SetEulerAngles({40, 30, 0});
        camera = cameraObject->AddComponent<engine::Camera>();
    }
    // The position has to be set before the component is added, since the flattening happens on
    // adding and nothing repeats it in these tests.
    engine::Object* Flatten(engine::Vector3 position) {
        engine::Object* object = engine::Object::Create("Shadow");
        object->GetTransform().SetPosition(position);
        object->AddComponent<DepthFlatten>();
        return object;
    }
};

TEST_F(DepthTest, AFlattenedObjectLandsOnTheGroundWhereTheCameraSawIt) {
    // One start lies above the ground and one below, so the object has to move away from the
    // camera in one case and towards it in the other. Staying at the same screen point within a
    // hundredth is what keeps the picture unchanged.
    for (const engine::Vector3 start : {engine::Vector3(1, 3, 2), engine::Vector3(-2, -4, 1)}) {
        SCOPED_TRACE(testing::Message() << "from y = " << start.y);
        const engine::Vector3 seen = camera->WorldToScreenPoint(start);
        const engine::Vector3 end = Flatten(start)->GetTransform().Position();
        EXPECT_NEAR(end.y, 0.0f, 1e-4f);
        const engine::Vector3 after = camera->WorldToScreenPoint(end);
        EXPECT_NEAR(after.x, seen.x, 1e-2f);
        EXPECT_NEAR(after.y, seen.y, 1e-2f);
    }
    EXPECT_EQ(Flatten({3, 0, 4})->GetTransform().Position(), engine::Vector3(3, 0, 4)) << "already on the ground";

    // With a pitch of zero the camera's forward direction has no height component and never
    // reaches the ground. The object must then keep its place exactly.
    cameraObject->GetTransform().SetEulerAngles({0, 30, 0});
    EXPECT_EQ(Flatten({3, 2, 4})->GetTransform().Position(), engine::Vector3(3, 2, 4)) << "looking along the ground";
}

TEST_F(DepthTest, AnOffsetMovesAlongTheLineOfSightAndNothingMovesWithoutACamera) {
    engine::Object* object = engine::Object::Create("Prop");
    auto* offset = object->AddComponent<DepthOffset>();
    offset->Value = 2.0f;
    offset->Apply();
    // The object starts at the origin, so its new position is the offset itself: two units along
    // the camera's forward direction, wherever the camera stands.
    const engine::Vector3 expected = cameraObject->GetTransform().Forward() * 2.0f;
    EXPECT_NEAR((object->GetTransform().Position() - expected).Magnitude(), 0.0f, 1e-5f);

    // Without an active camera, the offset, the flattening and the realtime billboard must each
    // leave their object as it was. The billboard needs a stepped frame to show this, the other
    // two act at once.
    cameraObject->SetActive(false);
    offset->Apply();
    EXPECT_NEAR((object->GetTransform().Position() - expected).Magnitude(), 0.0f, 1e-5f);
    EXPECT_EQ(Flatten({1, 3, 2})->GetTransform().Position(), engine::Vector3(1, 3, 2));
    engine::Object* turned = engine::Object::Create("Turned");
    turned->GetTransform().SetEulerAngles({1, 2, 3});
    turned->AddComponent<BillboardRealtime>();
    runtime.Step(0.02f);
    EXPECT_TRUE(Near(turned->GetTransform().Rotation(), engine::Quaternion::Euler(1, 2, 3)));
}

// With NullifyZ off, the object's own roll of 25 degrees is cleared. It has no parent, so its
// local roll is also its world roll and the result is plain pitch and yaw. The second step repeats
// the check after the camera has turned, with a camera roll of 10 that must not come through.
TEST_F(DepthTest, ARealtimeBillboardFollowsTheCameraEveryFrame) {
    engine::Object* object = engine::Object::Create("Flag");
    object->GetTransform().SetLocalEulerAngles({0, 0, 25});
    auto* billboard = object->AddComponent<BillboardRealtime>();
    billboard->NullifyZ = false;
    runtime.Step(0.02f);
    EXPECT_TRUE(Near(object->GetTransform().Rotation(), engine::Quaternion::Euler(40, 30, 0)));
    cameraObject->GetTransform().SetEulerAngles({35, 60, 10});
    runtime.Step(0.02f);
    EXPECT_TRUE(Near(object->GetTransform().Rotation(), engine::Quaternion::Euler(35, 60, 0)));
}

}  // namespace
