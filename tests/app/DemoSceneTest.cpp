/*
 * Loads the demo scene and works its controls the way a user would. Click feeds a press and a
 * release into Input, Frame steps the runtime, and the test then reads the results from the
 * components. The installed frame stages also fill a draw list, which shows that something was
 * drawn. Frames must run between an input and its check, since nothing reacts until the runtime
 * steps.
 */
#include <gtest/gtest.h>

#include "app/DemoCounter.h"
#include "app/DemoShear.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/platform/FrameStages.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIImage.h"

using namespace engine;

namespace {

class DemoSceneTest : public ::testing::Test {
protected:
    // Screen and Input are reached through static calls and outlive a test, so the size is set and
    // old input cleared before the scene loads.
    void SetUp() override {
        Screen::SetSize(720, 1280);
        Input::Reset();
        FrameStages::Install(runtime, &drawer, &list);
    }
    void TearDown() override { Input::Reset(); }
    void Frame() { runtime.Step(1.0f / 60.0f); }
    // The point comes from the object's current rectangle, so a test names a control and still
    // hits it after the layout changes.
    Vector2 CentreOf(const char* path) {
        const Rect r = RectTransformUtility::ScreenRect(*runtime.Find(path)->GetComponent<RectTransform>(), nullptr);
        return r.Center();
    }
    // Press and release each get a frame of their own; set in the same frame, the press could be
    // gone before the stages saw it.
    void Click(Vector2 at) {
        Input::PressAt(at);
        Frame();
        Input::ReleaseAt(at);
        Frame();
    }

    ResourceLoader content{TOWN_CONTENT_DIR};
    // The loader and its scope are declared before the runtime and therefore destroyed after it.
    ResourceScope contentScope{content};
    Runtime runtime;
    SceneLoader loader;
    SceneDrawer drawer;
    DrawList list;
};

}  // namespace

TEST_F(DemoSceneTest, TheDemoLoadsWithoutALineAndItsControlsWork) {
    LogCapture log;
    ASSERT_FALSE(loader.LoadScene("scenes/demo.json").empty());
    Frame();
    Frame();
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_FALSE(list.Commands().empty());

    // The button's binding in content counts on the label.
    auto* counter = runtime.Find("Canvas/Window/Clicks")->GetComponent<DemoCounter>();
    EXPECT_EQ(runtime.Find("Canvas/Window/Clicks")->GetComponent<Text>()->GetText(), "Clicks: 0");
    Click(CentreOf("Canvas/Window/Button"));
    Click(CentreOf("Canvas/Window/Button"));
    // The counter and the label are both checked, so a click that counts without updating the text
    // also fails.
    EXPECT_EQ(counter->Clicks(), 2);
    EXPECT_EQ(runtime.Find("Canvas/Window/Clicks")->GetComponent<Text>()->GetText(), "Clicks: 2");

    auto* toggle = runtime.Find("Canvas/Window/Toggle")->GetComponent<Toggle>();
    Click(CentreOf("Canvas/Window/Toggle"));
    // The toggle starts switched on, so one click turns it off and its check mark must go with it.
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(runtime.Find("Canvas/Window/Toggle/Check")->GetComponent<UIImage>()->Enabled());

    // Twenty rows make the list longer than its view.
    auto* list = runtime.Find("Canvas/Window/List")->GetComponent<ScrollRect>();
    // From here list is the scroll view and hides the fixture's draw list. Twenty rows of 48 make
    // 960, the 19 gaps of 6 between them 114, and with 24 more the height is 1098.
    EXPECT_FLOAT_EQ(list->Content()->Size().y, 20 * 48 + 19 * 6 + 24);
    EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 1);

    auto* field = runtime.Find("Canvas/Window/Input")->GetComponent<InputField>();
    EXPECT_EQ(field->CharacterLimit(), 12);

    // The sheared image leans: its top corners lie right of its bottom ones.
    const VertexHelper& mesh = runtime.Find("Canvas/Window/Sheared")->GetComponent<UIImage>()->Mesh();
    ASSERT_EQ(mesh.CurrentVertCount(), 4);
    // The margin of 1 keeps a mere rounding difference from passing as a lean.
    EXPECT_GT(mesh.GetVertex(1).position.x, mesh.GetVertex(0).position.x + 1.0f);
}
