/*
 * Runs the controls scene in hand-stepped frames of a sixtieth of a second and checks list
 * contents, a held button and animated sliders. The picture is taken between two groups of checks:
 * the steps after it refill the list and move the sliders, so they must stay behind it. Screen
 * size and input are static state, which the fixture sets before loading and puts back afterwards.
 */
#include <gtest/gtest.h>

#include "app/ControlsDemo.h"
#include "engine/core/Runtime.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/platform/FrameStages.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "gui/controls/EnhancedButton.h"
#include "gui/controls/GUIList.h"
#include "gui/controls/PooledScrollPanel.h"
#include "tests/support/GoldenPicture.h"

using namespace engine;

namespace {

constexpr int kWidth = 360, kHeight = 640;

// The controls demo at half the phone's size.
class GoldenControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(kWidth, kHeight);
        Input::Reset();
        FrameStages::Install(runtime, &drawer, &list);
        // A fatal failure in SetUp makes the test framework skip the test body, while TearDown
        // still runs and restores the screen size.
        ASSERT_FALSE(loader.LoadScene("scenes/controls.json").empty());
        for (int i = 0; i < 40; ++i)
            Frame();
    }
    void TearDown() override {
        Input::Reset();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }
    void Frame() { runtime.Step(1.0f / 60.0f); }
    template <class T>
    T* Find(const char* path) {
        // Null stands for a missing object as well as for a missing component.
        Object* o = runtime.Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // Members are built in this order and destroyed in reverse, so the loader outlives the scope
    // made from it, and both outlive the runtime.
    ResourceLoader content{TOWN_CONTENT_DIR};
    ResourceScope scope{content};
    LogCapture log;
    Runtime runtime;
    SceneDrawer drawer;
    DrawList list;
    SceneLoader loader;
};

TEST_F(GoldenControlsTest, EveryControlShowsInItsWindow) {
    auto* demo = Find<ControlsDemo>("Canvas/Demo");
    ASSERT_NE(demo, nullptr);
    auto* panel = Find<PooledScrollPanel>("Canvas/Demo/Controls/Pooled list/View");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Elements().size(), 1002u);
    EXPECT_TRUE(panel->QueuedIndices().empty());
    // Element 5 carries the label "Row 3", so an element's index is not its row number. The cast
    // gives null if the cell is of another type.
    auto* row = dynamic_cast<ControlsDemoRow*>(panel->Elements()[5].Cell());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->label->GetText(), "Row 3");
    EXPECT_EQ(Find<GUIList>("Canvas/Demo/Controls/List and tabs/List")->CountActive(), 5u);

    // The deep button held down, past its press.
    auto* pressed = Find<EnhancedButton>("Canvas/Demo/Controls/Buttons and toggles/EnhancedType1");
    ASSERT_NE(pressed, nullptr);
    EXPECT_FLOAT_EQ(pressed->CurrentSettings().Duration, 0.2f);
    pressed->OnPress(true);
    // Twenty frames last a third of a second, longer than the 0.2 second duration checked above,
    // so the picture shows the button after its press animation.
    for (int i = 0; i < 20; ++i)
        Frame();
    ExpectMatchesGolden(ShootOffscreen(list, kWidth, kHeight), TOWN_FIXTURES_DIR "/render/golden_controls.png",
                        "golden_controls");

    demo->Fill(7);
    EXPECT_EQ(Find<GUIList>("Canvas/Demo/Controls/List and tabs/List")->Count(), 7u);
    demo->AnimateSliders();
    // Seventy frames are about 1.17 seconds, by which time the first slider must stand at 1 and
    // the fifth at 0.
    for (int i = 0; i < 70; ++i)
        Frame();
    EXPECT_FLOAT_EQ(demo->Sliders()[0]->Value(), 1.0f);
    EXPECT_FLOAT_EQ(demo->Sliders()[4]->Value(), 0.0f);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
