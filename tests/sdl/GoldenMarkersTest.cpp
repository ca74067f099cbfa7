/*
 * Steps the markers scene in fixed 1/60 s frames, compares one offscreen picture with a stored
 * one, and checks the rest on the live objects. SetUp brings the scene to the pictured moment, so
 * the picture has to be taken before the test runs further frames. After it, the interface is
 * toggled off and on, and the marker floating for the demo is followed through its changes.
 */
#include <gtest/gtest.h>

#include "app/MarkersDemo.h"
#include "engine/core/Runtime.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/platform/FrameStages.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/time/Random.h"
#include "gui/Bubbles.h"
#include "gui/GUIManager.h"
#include "gui/markers/BubbleDialog.h"
#include "gui/markers/BubbleNode.h"
#include "gui/markers/FloatingFrame.h"
#include "gui/markers/FloatingGUI.h"
#include "scripting/tutorial/TutorialArrow.h"
#include "scripting/tutorial/TutorialHand.h"
#include "tests/support/GoldenPicture.h"

using namespace engine;

namespace {

constexpr int kWidth = 360, kHeight = 640;

// The markers demo at half the phone's size.
class GoldenMarkersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(kWidth, kHeight);
        Input::Reset();
        FrameStages::Install(runtime, &drawer, &list);
        // A fatal failure here skips the test body, yet TearDown still runs.
        ASSERT_FALSE(loader.LoadScene("scenes/markers.json").empty());
        // A second and a half in: the hand is in full view on its way.
        for (int i = 0; i < 90; ++i)
            Frame();
    }
    void TearDown() override {
        // Visibility, input and screen size are static state that outlives the fixture, so they
        // are put back for the next test in the process.
        GUIManager::ResetGUIVisibility();
        Input::Reset();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }
    void Frame() { runtime.Step(1.0f / 60.0f); }
    // Looks the nodes up afresh on each call and keeps a null entry for a missing one; the test's
    // first loop asserts against null before the later loops dereference.
    std::vector<Object*> Nodes() {
        std::vector<Object*> nodes;
        for (const char* name : {"Collect", "Workshop", "Placing", "Market", "Walker"})
            nodes.push_back(Bubbles::GetBubbleNode(runtime.Find(name)));
        return nodes;
    }

    // Members are destroyed bottom up, so the runtime goes before the log, random and resource
    // scopes end.
    ResourceLoader content{TOWN_CONTENT_DIR};
    ResourceScope scope{content};
    // The drop bubbles wait a random while before they bob: the same while on every run.
    SeededRandom random{7};
    RandomScope randomScope{random};
    LogCapture log;
    Runtime runtime;
    SceneDrawer drawer;
    DrawList list;
    SceneLoader loader;
};

TEST_F(GoldenMarkersTest, BubblesAndTheWalkingSpeechBubbleShowAndHideWithTheInterface) {
    auto* demo = runtime.Find("Demo")->GetComponent<MarkersDemo>();
    ASSERT_NE(demo, nullptr);
    ASSERT_EQ(BubbleDialog::Opened().size(), 1u);
    EXPECT_GT(BubbleDialog::Opened()[0]->currentPos, 0.0f) << "the walker is right of the middle";
    for (Object* node : Nodes()) {
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->ActiveSelf());
    }
    EXPECT_NE(dynamic_cast<TutorialHand*>(FloatingGUI::Get(demo)), nullptr) << "the hand first";
    ExpectMatchesGolden(ShootOffscreen(list, kWidth, kHeight), TOWN_FIXTURES_DIR "/render/golden_markers.png",
                        "golden_markers");

    demo->ToggleInterface();
    Frame();
    for (Object* node : Nodes())
        EXPECT_FALSE(node->ActiveSelf());
    demo->ToggleInterface();
    Frame();
    for (Object* node : Nodes())
        EXPECT_TRUE(node->ActiveSelf());

    // Then the arrow and the frames take the hand's place in turn.
    for (int i = 0; i < 4 * 60; ++i)
        Frame();
    // 90 + 2 + 240 = 332 frames have run, about 5.5 s; the next wait makes it 572, about 9.5 s.
    EXPECT_NE(dynamic_cast<TutorialArrow*>(FloatingGUI::Get(demo)), nullptr);
    for (int i = 0; i < 4 * 60; ++i)
        Frame();
    EXPECT_NE(dynamic_cast<FloatingFrame*>(FloatingGUI::Get(demo)), nullptr);
    // The streamed front() is evaluated only on failure, when the list has an element.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
