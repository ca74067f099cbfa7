/*
 * Checks two per-frame followers: a rope that aims and stretches towards a target, and a cursor
 * object that tracks the mouse and changes its look with the button. Both tests move the input of
 * the component, the target's position or the simulated mouse, then run one Step and read the
 * transform or the mode. The cursor also needs the window manager's camera for turning screen
 * points into world points, and a ModeSwitcher that holds its two looks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameStages.h"
#include "engine/render/Camera.h"
#include "tests/support/Windows.h"
#include "visuals/CustomCursor.h"
#include "visuals/RopeDrawer.h"
#include "world/views/ModeSwitcher.h"

namespace {

using engine::Vector3;

void ExpectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

class RopeDrawerTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    // The members are initialised in this order, which the drawer relies on: the runtime comes
    // first, and the rope before the component added to it.
    engine::Object* post = engine::Object::Create("Post");
    engine::Object* rope = engine::Object::Create("Rope");
    RopeDrawer* drawer = rope->AddComponent<RopeDrawer>();
};

TEST_F(RopeDrawerTest, TheRopeTurnsToItsTargetAndStretchesToItsDistanceKeepingItsWidth) {
    struct Case {
        Vector3 from, to;
        Vector3 forward;
        float length;
    };
    // The second case differs by {3, 0, 4}, so the length is 5 and the heading {0.6, 0, 0.8}. The
    // third points straight down, where the heading is parallel to the usual up axis.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 5}, {0, 0, 1}, 5},
        {{1, 2, 3}, {4, 2, 7}, {0.6f, 0, 0.8f}, 5},
        {{0, 0, 0}, {0, -2, 0}, {0, -1, 0}, 2},
    };
    rope->GetTransform().SetLocalScale({0.2f, 0.3f, 1});
    drawer->Target = post;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        rope->GetTransform().SetPosition(c.from);
        post->GetTransform().SetPosition(c.to);
        runtime.Step(0.02f);
        ExpectNear(rope->GetTransform().Forward(), c.forward);
        // The distance is written to z as it is, while x and y keep the width set before the loop.
        ExpectNear(rope->GetTransform().LocalScale(), {0.2f, 0.3f, c.length});
    }
}

TEST_F(RopeDrawerTest, ATargetOnTheRopesOwnEndLeavesItsHeadingAndShrinksItToNothing) {
    drawer->Target = post;
    // A first frame with a real distance gives the rope a heading other than its starting one, so
    // keeping it can be told from resetting it.
    post->GetTransform().SetPosition({3, 0, 0});
    runtime.Step(0.02f);
    const engine::Quaternion heading = rope->GetTransform().Rotation();
    // Both ends now coincide and the direction has zero length; normalising it could give values
    // that are not numbers, hence the check for finite parts.
    post->GetTransform().SetPosition({0, 0, 0});
    runtime.Step(0.02f);
    const engine::Quaternion now = rope->GetTransform().Rotation();
    EXPECT_TRUE(std::isfinite(now.x) && std::isfinite(now.y) && std::isfinite(now.z) && std::isfinite(now.w));
    EXPECT_EQ(now, heading);
    EXPECT_EQ(rope->GetTransform().LocalScale().z, 0.0f);

    drawer->Target = nullptr;
    // A length that no target here would produce shows that the step wrote nothing.
    rope->GetTransform().SetLocalScale({1, 1, 7});
    runtime.Step(0.02f);
    EXPECT_EQ(rope->GetTransform().LocalScale().z, 7.0f) << "no target, nothing to do";
}

// A cursor with a released and a pressed look, under the window manager's interface camera.
class CustomCursorTest : public ::testing::Test {
protected:
    CustomCursorTest() {
        // Input is shared by the whole program, so a button or a hidden cursor left by another
        // test must be cleared before this one and again in the destructor.
        engine::Input::Reset();
        engine::FrameStages::Install(runtime);
        engine::Object* eye = engine::Object::Create("UI Camera");
        eye->GetTransform().SetPosition({0, 0, -100});
        camera = eye->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(6.4f);
        // The cursor finds its camera through the window manager, so this comes before the cursor
        // is activated.
        testsupport::WindowManager().canvasCamera = camera;

        cursor = engine::Object::Create("Cursor");
        // Inactive while it is put together, since activation hides the system cursor and the
        // first test checks the state before that.
        cursor->SetActive(false);
        released = engine::Object::Create("Released", cursor);
        pressed = engine::Object::Create("Pressed", cursor);
        modes = cursor->AddComponent<ModeSwitcher>();
        ModeSwitcher::ObjectArray up, down;
        up.Objects = {released};
        down.Objects = {pressed};
        // The order is the mode number: the released look must stand at kReleasedMode and the
        // pressed one at kPressedMode.
        modes->ModeObjects = {up, down};
        // Called after the list is filled, so that the default state is built from these two
        // entries.
        modes->RebuildDefaultState();
        auto* custom = cursor->AddComponent<CustomCursor>();
        custom->Modes = modes;
    }
    ~CustomCursorTest() override { engine::Input::Reset(); }

    engine::Runtime runtime;
    engine::Camera* camera = nullptr;
    engine::Object* cursor = nullptr;
    engine::Object* released = nullptr;
    engine::Object* pressed = nullptr;
    ModeSwitcher* modes = nullptr;
};

TEST_F(CustomCursorTest, TheCursorHidesTheSystemsAndFollowsTheMouseOnTheInterfacePlane) {
    EXPECT_TRUE(engine::Input::CursorVisible());
    cursor->SetActive(true);
    EXPECT_FALSE(engine::Input::CursorVisible()) << "hidden at creation";
    for (engine::Vector2 at : {engine::Vector2{100, 200}, engine::Vector2{0, 0}}) {
        engine::Input::MoveTo(at);
        runtime.Step(0.02f);
        // The same camera converts the mouse point here, so the check holds whatever the size of
        // the view.
        ExpectNear(cursor->GetTransform().Position(), camera->ScreenToWorldPoint({at.x, at.y, 0}));
    }
}

TEST_F(CustomCursorTest, HoldingTheButtonShowsThePressedLookFromThatFrameUntilTheRelease) {
    cursor->SetActive(true);
    // One frame without a press settles the starting look before the button goes down.
    runtime.Step(0.02f);
    EXPECT_EQ(modes->Mode(), CustomCursor::kReleasedMode);
    EXPECT_TRUE(released->ActiveSelf());
    engine::Input::PressAt({10, 10});
    // A single frame must be enough to swap both objects, the pressed one on and the released one
    // off.
    runtime.Step(0.02f);
    EXPECT_EQ(modes->Mode(), CustomCursor::kPressedMode);
    EXPECT_TRUE(pressed->ActiveSelf());
    EXPECT_FALSE(released->ActiveSelf());
    // No new event arrives before this frame, so the look has to follow the held button and not
    // the moment of pressing.
    runtime.Step(0.02f);
    EXPECT_EQ(modes->Mode(), CustomCursor::kPressedMode) << "still held";
    engine::Input::ReleaseAt({10, 10});
    runtime.Step(0.02f);
    EXPECT_EQ(modes->Mode(), CustomCursor::kReleasedMode);
    EXPECT_TRUE(released->ActiveSelf());
}

}  // namespace
