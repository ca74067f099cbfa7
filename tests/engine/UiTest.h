#pragma once

#include <string>

#include "EngineTest.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameStages.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/InterfaceBox.h"

// A runtime with the phone's screen and clean input, and helpers that build small interface trees.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        engine::Screen::SetSize(720, 1280);
        engine::Input::Reset();
        engine::FrameStages::Install(runtime);
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::Screen::SetSize(720, 1280);
    }

    // An overlay canvas with a raycaster.
    engine::Canvas* MakeCanvas(const std::string& name = "Canvas") {
        engine::Object* o = engine::Object::Create(name);
        auto* canvas = o->AddComponent<engine::Canvas>();
        o->AddComponent<engine::GraphicRaycaster>();
        return canvas;
    }
    engine::EventSystem* MakeEventSystem() {
        return engine::Object::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    // An element at a fixed place: anchored at its parent's lower-left corner, pivot at its own lower-left.
    engine::RectTransform* Box(const std::string& name, engine::Object* parent, engine::Vector2 at,
                               engine::Vector2 size) {
        return testsupport::Box(name, parent, at, size);
    }
    template <class G>
    G* BoxWith(const std::string& name, engine::Object* parent, engine::Vector2 at, engine::Vector2 size) {
        return Box(name, parent, at, size)->Owner().template AddComponent<G>();
    }

    void Frame(float delta = 1.0f / 60.0f) { runtime.Step(delta); }
    // A press and a release at one point, each in a frame of its own.
    void Click(engine::Vector2 at) {
        engine::Input::PressAt(at);
        Frame();
        engine::Input::ReleaseAt(at);
        Frame();
    }
};
