/*
 * Checks the town camera's start-up and geometry: its framing for the screen's aspect, conversions
 * between screen and ground, which camera counts as active, and the centre and nearest of a set of
 * objects. Conversions are tested as round trips, with ScreenOf projecting one way and the
 * camera's methods going back. Tests that use the fixture's camera first make it with Town or
 * MakeCamera, and a pointer move is followed by a frame before it is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WorldFixture.h"
#include "engine/display/FramePacing.h"
#include "foundation/ExtensionsVectors.h"

namespace {

class GameCameraTest : public worldtest::WorldFixture {
protected:
    static void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tolerance = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
    void PointerAt(engine::Vector2 screen) {
        engine::Input::MoveTo(screen);
        Frames(1);
    }
};

TEST_F(GameCameraTest, StartUpFramesTheCameraForTheScreenOnceWithoutClamping) {
    // t places the aspect on a line from 4:3 at 0 to 2:1 at 1 and is not clamped: 1600 by 900
    // gives (1.7778 - 1.3333) / 0.6667 = 0.6667, 1300 by 600 gives 1.25, and the portrait screen
    // goes below 0. At 1.25 the size is 6 - 2.5 = 3.5 and the position (0, 22.5, 5).
    struct Case {
        int width, height;
        float t;
    };
    for (const Case& c : {Case{1600, 900, 0.6667f}, Case{1300, 600, 1.25f}, Case{720, 1280, -1.1563f}}) {
        engine::Screen::SetSize(c.width, c.height);
        engine::Object* object = engine::Object::Create("camera");
        // The object stays inactive until the framing fields are filled in, because start-up reads
        // them when it is activated.
        object->SetActive(false);
        object->AddComponent<engine::Camera>();
        auto* framed = object->AddComponent<GameCamera>();
        framed->Size4x3 = 6;
        framed->Size2x1 = 4;
        framed->Pos4x3 = {0, 10, 0};
        framed->Pos2x1 = {0, 20, 4};
        object->SetActive(true);
        EXPECT_NEAR(framed->Camera()->OrthographicSize(), 6 - 2 * c.t, 1e-3f) << c.width << "x" << c.height;
        ExpectNear(object->GetTransform().Position(), {0, 10 + 10 * c.t, 4 * c.t});
        engine::Screen::SetSize(720, 720);
        Frames(1);
        EXPECT_NEAR(framed->Camera()->OrthographicSize(), 6 - 2 * c.t, 1e-3f) << "a later size is not followed";
        runtime.DestroyNow(*object);
    }
}

TEST_F(GameCameraTest, StartUpSetsTheHeightStepAndThreeQueuedFramesAndTheTouchRoutineFollowsEnabling) {
    engine::FramePacing::SetMaxQueuedFrames(1);
    Town();
    // The tangent of 30 degrees times the square root of 2, about 0.8165.
    EXPECT_FLOAT_EQ(camera->heightPerCell, std::tan(30.0f * 0.017453292f) * 1.4142135f);
    EXPECT_EQ(engine::FramePacing::MaxQueuedFrames(), 3);
    EXPECT_EQ(GameCamera::Instance(), camera);
    EXPECT_EQ(GameCamera::CameraActive(), camera->Camera());
    EXPECT_TRUE(camera->Owner().CompareTag("MainCamera"));

    int clicks = 0;
    GameCamera::OnClick.Subscribe([&clicks](engine::Transform*, bool) { ++clicks; });
    camera->SetEnabled(false);
    TapAt({100, 100});
    EXPECT_EQ(clicks, 0) << "a disabled camera watches no pointer";
    camera->SetEnabled(true);
    TapAt({100, 100});
    // The single tap after enabling raises the event twice; the tap made while disabled adds
    // nothing later.
    EXPECT_EQ(clicks, 2);
}

TEST_F(GameCameraTest, TheActiveCameraIsTheLastTaggedOneAmongThreeAndTheWorldCameraAmongTwo) {
    Town();
    engine::Object* second = engine::Object::Create("second");
    auto* other = second->AddComponent<engine::Camera>();
    GameCamera::CameraActive(other);
    EXPECT_FALSE(camera->Camera()->Enabled()) << "the old one is switched off";
    EXPECT_TRUE(second->CompareTag("MainCamera"));
    EXPECT_EQ(GameCamera::CameraActive(), other);
    other->SetEnabled(false);
    EXPECT_EQ(GameCamera::CameraActive(), camera->Camera()) << "two cameras: a disabled one gives way";

    camera->Camera()->SetEnabled(true);
    other->SetEnabled(true);
    second->SetTag("Untagged");
    engine::Object* third = engine::Object::Create("third");
    auto* last = third->AddComponent<engine::Camera>();
    // The fourth camera is created after the third but never tagged, so being newest is not enough
    // to be chosen.
    engine::Object::Create("fourth")->AddComponent<engine::Camera>();
    third->SetTag("MainCamera");
    EXPECT_EQ(GameCamera::CameraActive(), last);
    EXPECT_FALSE(last->DepthTexture());
    EXPECT_TRUE(last->OrthographicTransparencySort());
}

TEST_F(GameCameraTest, ScreenGroundScreenRoundTripsAtTwoAspects) {
    for (auto [width, height] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
        engine::Screen::SetSize(width, height);
        MakeCamera();
        for (engine::Vector3 ground :
             {engine::Vector3{0, 0, 0}, engine::Vector3{-3, 0, 2.5f}, engine::Vector3{4, 0, -1}}) {
            const engine::Vector2 screen = ScreenOf(ground);
            ExpectNear(GameCamera::PointScreen2World({screen.x, screen.y, 0}), ground);
            PointerAt(screen);
            ExpectNear(GameCamera::PointMouse(), ground);
            ExpectNear(camera->GetGroundPoint(), ground);
            // With no object given, the pointer's position is returned, which PointerAt has just
            // put at the same screen point.
            ExpectNear(GameCamera::PointObject2Screen(nullptr), {screen.x, screen.y, 0});
        }
        const engine::Vector2 centre = ScreenOf(GameCamera::PointCamera());
        EXPECT_NEAR(centre.x, width / 2.0f, 0.01f);
        EXPECT_NEAR(centre.y, height / 2.0f, 0.01f);
        runtime.DestroyNow(camera->Owner());
    }
}

TEST_F(GameCameraTest, PointsAboveAndBelowTheGroundMeetItOnTheLineOfSight) {
    Town();
    const engine::Vector3 forward = camera->GetTransform().Forward();
    const engine::Vector3 ground{2, 0, -1};
    // Both points lie on one line of sight through the ground point, 3 units before and after it,
    // so both must come back to it.
    ExpectNear(GameCamera::PointRaycast(ground - forward * 3.0f), ground);
    ExpectNear(GameCamera::PointRaycast(ground + forward * 3.0f), ground);  // below the ground

    // Flattening slides the point along the line of sight, not straight down, so it reaches height
    // 0 without moving on the screen.
    const engine::Vector3 raised{2, 1.5f, -1};
    const engine::Vector3 flat = camera->PointFlattenHeight(raised);
    EXPECT_EQ(flat.y, 0.0f);
    const engine::Vector2 a = ScreenOf(raised), b = ScreenOf(flat);
    EXPECT_NEAR(a.x, b.x, 0.05f);
    EXPECT_NEAR(a.y, b.y, 0.05f) << "the flattened point is drawn where the raised one is";
}

TEST_F(GameCameraTest, TheMouseRayGoesThroughThePointerOverTheScreen) {
    Town();
    for (engine::Vector2 pointer : {engine::Vector2{180, 320}, engine::Vector2{700, 1000}}) {
        PointerAt(pointer);
        // On the 720 by 1280 screen the first pointer gives (0.25, 0.25); the ray is then checked
        // by projecting a point 10 units along it.
        ExpectNear(ExtensionsVectors::MouseViewport(), {pointer.x / 720, pointer.y / 1280, 0});
        const engine::Ray ray = ExtensionsVectors::MouseRay(*camera->Camera());
        const engine::Vector3 through = camera->Camera()->WorldToScreenPoint(ray.GetPoint(10));
        EXPECT_NEAR(through.x, pointer.x, 0.01f);
        EXPECT_NEAR(through.y, pointer.y, 0.01f);
    }
}

TEST_F(GameCameraTest, CentresAndNearestSkipWhatIsGoneAndKeepTheEarlierOnATie) {
    Town();
    const engine::Vector3 pivot = GameCamera::PointCamera();
    auto at = [](const char* name, engine::Vector3 p) {
        engine::Object* o = engine::Object::Create(name);
        o->GetTransform().SetPosition(p);
        return engine::Ref<engine::Object>(o);
    };
    auto left = at("left", pivot + engine::Vector3{-1, 0, 0});
    auto right = at("right", pivot + engine::Vector3{1, 0, 0});
    auto far = at("far", pivot + engine::Vector3{5, 2, 5});
    // Placed on the pivot itself, so it would be the nearest if destroyed objects counted.
    auto gone = at("gone", pivot);
    runtime.DestroyNow(*gone.Get());
    // left and right are both 1 from the pivot, and left comes first in the list.
    EXPECT_EQ(camera->FindNearest({gone, far, left, right}), left.Get());
    EXPECT_EQ(camera->FindNearest({}), nullptr);
    engine::Vector3 centre;
    ASSERT_TRUE(camera->PointCenter({left, gone, far}, centre));
    // The offsets (-1, 0, 0) and (5, 2, 5) have their middle at (2, 1, 2.5), but the centre is put
    // at height 0, which is why pivot.y is taken off.
    ExpectNear(centre, pivot + engine::Vector3{2, 0, 2.5f} - engine::Vector3{0, pivot.y, 0});
    EXPECT_FALSE(camera->PointCenter({gone}, centre));
}

}  // namespace
