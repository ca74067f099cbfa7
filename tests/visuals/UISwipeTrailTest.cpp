/*
 * Checks a trail and its particles that follow a swipe across the interface. The town camera's
 * static PreClick and OnSwipe callbacks drive it: a press sets a countdown of two and stops the
 * drawing, and swipe steps move the trail under the finger while the count runs down, with drawing
 * on from the second step. Press and SwipeStep raise those callbacks by hand, after placing the
 * pointer and running a frame. Positions are compared in screen pixels through the interface
 * camera.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameStages.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "foundation/ExtensionsCallbacks.h"
#include "gui/GUIManager.h"
#include "visuals/UISwipeTrail.h"
#include "world/GameCamera.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// The swipe trail under an interface camera, with the town camera's press and swipe steps raised by hand.
class UISwipeTrailTest : public ::testing::Test {
protected:
    UISwipeTrailTest() {
        engine::Screen::SetSize(720, 1280);
        engine::Input::Reset();
        engine::FrameStages::Install(runtime);
        engine::Object* gui = engine::Object::Create("GUI");
        // Kept inactive until canvasCamera is set, so that GUIManager does not wake without its
        // camera.
        gui->SetActive(false);
        engine::Object* cameraObject = engine::Object::Create("Interface camera", gui);
        cameraObject->GetTransform().SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<engine::Camera>();
        gui->AddComponent<GUIManager>()->canvasCamera = camera;
        gui->SetActive(true);

        engine::Object* owner = engine::Object::Create("Swipe");
        // Inactive for a like reason: enabling UISwipeTrail switches the particles' emission off,
        // so Trail and Particles have to be assigned first.
        owner->SetActive(false);
        engine::Object* trailObject = engine::Object::Create("Trail", owner);
        // Depth 5 against the camera's -10 puts the trail 15 units in front of it, the distance
        // the first test expects a swipe to preserve.
        trailObject->GetTransform().SetPosition({0, 0, 5});
        trail = trailObject->AddComponent<engine::TrailRenderer>();
        particles = trailObject->AddComponent<engine::ParticleSystem>();
        swipe = owner->AddComponent<UISwipeTrail>();
        swipe->Trail = trail;
        swipe->Particles = particles;
        owner->SetActive(true);
    }
    ~UISwipeTrailTest() override {
        // The callbacks are static and outlive the fixture, so a handler left in them could be
        // called in a later test, after its object is gone.
        GameCamera::PreClick.Clear();
        GameCamera::OnSwipe.Clear();
        engine::Input::Reset();
    }

    void Press(Vector2 at) {
        // The pointer moves and a frame runs before the callback, so the handler works with the
        // new position.
        engine::Input::PressAt(at);
        runtime.Step(0.02f);
        ExtensionsCallbacks::Execute(GameCamera::PreClick);
    }
    void SwipeStep(Vector2 to) {
        engine::Input::MoveTo(to);
        runtime.Step(0.02f);
        ExtensionsCallbacks::Execute(GameCamera::OnSwipe);
    }
    bool Emitting() const {
        EXPECT_EQ(trail->Emitting(), particles->EmissionEnabled()) << "the trail and its sparkles go together";
        return trail->Emitting();
    }
    // Where the trail is on the screen, and how far in front of the camera.
    Vector3 TrailOnScreen() const { return camera->WorldToScreenPoint(trail->GetTransform().Position()); }

    engine::Runtime runtime;
    engine::Camera* camera = nullptr;
    engine::TrailRenderer* trail = nullptr;
    engine::ParticleSystem* particles = nullptr;
    UISwipeTrail* swipe = nullptr;
};

TEST_F(UISwipeTrailTest, APressAndOneSwipeStepDrawNothingAndTheSecondStepStartsTheTrailUnderTheFinger) {
    EXPECT_FALSE(particles->EmissionEnabled()) << "enabling switches the sparkles off";
    Press({100, 100});
    EXPECT_FALSE(Emitting());
    EXPECT_EQ(swipe->timeout, 2);

    SwipeStep({200, 300});
    EXPECT_FALSE(Emitting());
    EXPECT_EQ(swipe->timeout, 1);
    const Vector3 first = TrailOnScreen();
    EXPECT_NEAR(first.x, 200, 1e-3f);
    EXPECT_NEAR(first.y, 300, 1e-3f);
    EXPECT_NEAR(first.z, 15, 1e-3f) << "as far in front of the camera as authored";

    SwipeStep({250, 350});
    EXPECT_TRUE(Emitting());
    SwipeStep({300, 400});
    EXPECT_TRUE(Emitting());
    // The count stops at 0 and does not go negative on further steps.
    EXPECT_EQ(swipe->timeout, 0);
    EXPECT_NEAR(TrailOnScreen().x, 300, 1e-3f);
    EXPECT_NEAR(TrailOnScreen().y, 400, 1e-3f);

    Press({10, 10});
    EXPECT_FALSE(Emitting()) << "the next press starts over";
    // The press put the count back, so one step is again too few, although the trail was drawing
    // just before.
    SwipeStep({20, 20});
    EXPECT_FALSE(Emitting());
}

TEST_F(UISwipeTrailTest, WhileDisabledThePressesAndSwipesAreNotHeard) {
    swipe->SetEnabled(false);
    // Disabling takes the handlers out of both callbacks, so the press and swipe below reach
    // nothing and timeout keeps its 0.
    EXPECT_EQ(GameCamera::PreClick.Count(), 0u);
    EXPECT_EQ(GameCamera::OnSwipe.Count(), 0u);
    const Vector3 before = trail->GetTransform().Position();
    Press({100, 100});
    SwipeStep({200, 200});
    EXPECT_EQ(swipe->timeout, 0);
    EXPECT_EQ(trail->GetTransform().Position(), before);

    // Switched on by hand because emission is already off from the setup; otherwise the check
    // after enabling would pass without proving anything.
    particles->SetEmissionEnabled(true);
    swipe->SetEnabled(true);
    EXPECT_FALSE(particles->EmissionEnabled());
    Press({100, 100});
    // A count of 2 shows that enabling registered the press handler again.
    EXPECT_EQ(swipe->timeout, 2);
}

}  // namespace
