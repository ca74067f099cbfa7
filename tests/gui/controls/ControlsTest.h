#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameStages.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/InterfaceBox.h"

// A runtime with the phone's screen, clean input and an overlay canvas, and a helper that places elements.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(720, 1280);
        engine::Input::Reset();
        engine::FrameStages::Install(runtime);
        canvas = engine::Object::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::GraphicRaycaster>();
    }
    void TearDown() override { engine::Input::Reset(); }

    // An element anchored at its parent's lower-left corner (the canvas when none), pivot at its own lower-left.
    engine::RectTransform* Box(const std::string& name, engine::Object* parent, engine::Vector2 at,
                               engine::Vector2 size) {
        return testsupport::Box(name, parent ? parent : canvas, at, size);
    }

    void Frame(float delta = 0.1f) { runtime.Step(delta); }

    engine::Runtime runtime;
    engine::Object* canvas = nullptr;
};
