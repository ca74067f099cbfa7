/*
 * Gives world tests a small live scene and the means to drive it. The fixture clears static state
 * that would outlast a test, then the builder methods add objects to the scene of its runtime, and
 * Frames moves that scene forward. Screen points come from the camera made last, and taps go in
 * through the input state, one frame at a time. Markers write what reaches them into one list of
 * the fixture, so a test can check both the receivers and their order.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/platform/FrameStages.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "world/GameCamera.h"
#include "world/Map.h"
#include "world/MapObject.h"
#include "world/input/IClickable.h"
#include "world/input/ISwipeable.h"
#include "world/map/IMapObject.h"
#include "world/map/MapSimple.h"

namespace worldtest {

// An object on the map as the grid and the camera see it, with a record of what it heard.
class Marker : public engine::Behaviour, public IMapObject, public IClickable, public ISwipeable {
public:
    engine::Vector3 size{1.0f, 0.0f, 1.0f};
    // The overrides below read these fields on each call, so a test may change them after the
    // marker is made.
    bool clickable = true;
    bool dynamic = false;
    // Borrowed, not owned. While it is null, taps and swipes leave no record; MakeMarker points it
    // at the fixture's list.
    std::vector<std::string>* heard = nullptr;

    engine::Behaviour& MapBehaviour() override { return *this; }
    engine::Object& MapGameObject() override { return Owner(); }
    engine::Transform& MapTransform() override { return GetTransform(); }
    engine::Vector3 Size() const override { return size; }
    bool IsClickable() const override { return clickable; }
    bool IsDynamic() const override { return dynamic; }
    void OnTap() override { Note("tap"); }
    void OnSwipe() override { Note("swipe"); }

private:
    // A tap on a marker named "Barn" is recorded as "tap Barn".
    void Note(const char* what) {
        if (heard) heard->push_back(std::string(what) + " " + Name());
    }
};

// A bare town: the named layers, a 720 x 1280 screen, the camera at the sample scene's angle looking at the
// origin from afar, a 40 x 40 grid whose minimum corner is (-0.5, -0.5) and the interface's event system.
class WorldFixture : public ::testing::Test {
protected:
    WorldFixture() {
        engine::FrameStages::Install(runtime);
        engine::LayerMask::Define(8, "Clickable");
        engine::LayerMask::Define(9, "Clicker");
        engine::LayerMask::Define(10, "Area");
        engine::Screen::SetSize(720, 1280);
        engine::Input::Reset();
        ResetShared();
        // The capture starts last, so Errors() holds what the test causes and not what the set-up
        // above logs.
        logScope = std::make_unique<engine::LogCapture>();
    }
    // The scene goes first, while the list the markers point at still exists. The shared state is
    // cleared after that, so nothing the objects leave there while unloading reaches the next
    // test.
    ~WorldFixture() override {
        runtime.UnloadScene();
        engine::Input::Reset();
        ResetShared();
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }
    // These are statics, so handlers and restrictions would otherwise carry over from one test to
    // another.
    static void ResetShared() {
        GameCamera::OnClick.Clear();
        GameCamera::PreClick.Clear();
        GameCamera::OnSwipe.Clear();
        GameCamera::ClickTransfer.Clear();
        GameCamera::currentRestrictions = GameCamera::Restrictions::None;
        GameCamera::AllowedEntities.clear();
        GameCamera::AllowedUI.clear();
        GameCamera::CameraActive(nullptr);
        MapObject::onMapObjectSelect.Clear();
        MapSimple::AwayVector = {};
    }

    // The default pose meets the ground near the origin: at 30 degrees down, a ray from height 15
    // travels 30 units, about 26 of them level, which is about 18.4 along both x and z.
    GameCamera* MakeCamera(engine::Vector3 euler = {30, 225, 0}, engine::Vector3 position = {18.4f, 15, 18.9f}) {
        engine::Object* object = engine::Object::Create("World camera");
        // Kept inactive until angles, components and positions are set, so that the camera does
        // not wake half configured.
        object->SetActive(false);
        object->GetTransform().SetEulerAngles(euler);
        object->AddComponent<engine::Camera>();
        camera = object->AddComponent<GameCamera>();
        camera->Pos4x3 = camera->Pos2x1 = position;
        object->SetActive(true);
        return camera;
    }
    MapSimple* MakeGrid(int32_t width = 40, int32_t height = 40, engine::Vector3 position = {20, 0, 20}) {
        engine::Object* object = engine::Object::Create("Grid");
        object->SetActive(false);
        object->GetTransform().SetPosition(position);
        grid = object->AddComponent<MapSimple>();
        grid->mapWidth = width;
        grid->mapHeight = height;
        object->SetActive(true);
        // The grid has had a frame by the time the caller gets it.
        Frames(1);
        return grid;
    }
    void MakeEventSystem() { engine::Object::Create("EventSystem")->AddComponent<engine::EventSystem>(); }
    // The standard town: camera, grid and event system.
    void Town() {
        MakeCamera();
        MakeGrid();
        MakeEventSystem();
        // After this frame the camera and the grid have had two frames and the event system one.
        Frames(1);
    }

    // The object is not switched off while it is built, so size and list are set only after the
    // component is added.
    Marker* MakeMarker(const std::string& name, engine::Vector3 position, engine::Vector3 size = {1, 0, 1}) {
        engine::Object* object = engine::Object::Create(name);
        object->GetTransform().SetPosition(position);
        Marker* marker = object->AddComponent<Marker>();
        marker->size = size;
        marker->heard = &heard;
        return marker;
    }

    void Frames(int count, float delta = 0.02f) {
        for (int i = 0; i < count; ++i)
            runtime.Step(delta);
    }
    // The screen point of a ground point.
    engine::Vector2 ScreenOf(engine::Vector3 world) const {
        // Needs MakeCamera first, as camera is null until then. The depth in z is dropped.
        const engine::Vector3 s = camera->Camera()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // A press and a release at the point, then the frames the camera rests before it takes the next press.
    void TapAt(engine::Vector2 screen) {
        engine::Input::PressAt(screen);
        // Press and release need separate frames, or the press would not be seen as held in any
        // frame.
        Frames(1);
        engine::Input::ReleaseAt(screen);
        Frames(3);
    }
    std::vector<std::string> Errors() const { return logScope->Errors(); }

    // Declared first and so destroyed last, after the log capture and the list.
    engine::Runtime runtime;
    std::unique_ptr<engine::LogCapture> logScope;
    GameCamera* camera = nullptr;
    MapSimple* grid = nullptr;
    std::vector<std::string> heard;
};

}  // namespace worldtest
