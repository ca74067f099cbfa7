/*
 * Drives a scrolling list with simulated pointer input and direct calls, frame by frame, and
 * checks where its content ends up, what is drawn and what the pointer hits. The setup has already
 * laid out and drawn one frame, so each test starts with the list at its top. Positions are the
 * content's anchored y: 0 shows the first row, and it grows as the list scrolls towards its end at
 * 1000 - 200 = 800.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "UiTest.h"
#include "engine/platform/FrameStages.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/ui/CanvasDrawer.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"

using namespace engine;

// A 200x200 vertical list at (0, 300) on screen with twenty rows of 50, laid out by a column and a fitter.
class UiScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Installs the stages again after the base setup, now with a drawer and a list, so that
        // frames record the draw commands the clipping test reads.
        FrameStages::Install(runtime, &drawer, &list);
        MakeEventSystem();
        Canvas* canvas = MakeCanvas();
        RectTransform* viewRect = Box("View", &canvas->Owner(), {0, 300}, {200, 200});
        viewRect->Owner().AddComponent<UIImage>();
        viewRect->Owner().AddComponent<RectMask2D>();
        view = viewRect->Owner().AddComponent<ScrollRect>();
        view->SetHorizontal(false);
        Object* contentObject = Object::Create("Content", &viewRect->Owner());
        content = contentObject->AddComponent<RectTransform>();
        content->SetAnchors({0, 1}, {1, 1});
        // Hangs the content from the viewport's top edge, so it grows downwards and a positive
        // anchored y moves it up.
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        auto* column = contentObject->AddComponent<VerticalLayoutGroup>();
        column->SetChildForceExpand(true, false);
        contentObject->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 0; i < 20; ++i) {
            // The 10x10 size is only a start: the column widens the rows, and the preferred height
            // of 50 decides the rest, 20 * 50 = 1000.
            RectTransform* row = Box("Row" + std::to_string(i), contentObject, {0, 0}, {10, 10});
            rows.push_back(row->Owner().AddComponent<UIImage>());
            row->Owner().AddComponent<LayoutElement>()->SetPreferredHeight(50);
        }
        view->SetContent(content);
        Frame();
    }
    void Drag(Vector2 from, Vector2 to, int steps) {
        Input::PressAt(from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            // The cast keeps this from being an integer division, which would hold the pointer at
            // the start until the last step.
            Input::MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
            Frame();
        }
        Input::ReleaseAt(to);
        Frame();
    }

    SceneDrawer drawer;
    DrawList list;
    ScrollRect* view = nullptr;
    RectTransform* content = nullptr;
    std::vector<UIImage*> rows;
};

TEST_F(UiScrollTest, TheListClipsRowsOutsideItsViewportFromDrawingAndRaycasts) {
    EXPECT_FLOAT_EQ(content->Size().y, 1000);
    const auto& drawn = CanvasDrawer::LastDrawn();
    ASSERT_EQ(drawn.size(), 5u);  // the view and the four rows inside it
    EXPECT_EQ(drawn[1], rows[0]);
    EXPECT_EQ(drawn[4], rows[3]);
    ASSERT_FALSE(list.Commands().empty());
    // Clip rectangles count y from the top: the view's upper edge at 300 + 200 = 500 becomes 780.
    EXPECT_EQ(list.Commands().back().clipY, 1280 - 500);
    EXPECT_EQ(list.Commands().back().clipHeight, 200);
    // Row 4 lies just below the view, where nothing takes the pointer.
    PointerEventData data;
    data.position = {100, 275};
    std::vector<RaycastResult> results;
    EventSystem::Current()->RaycastAll(data, results);
    EXPECT_TRUE(results.empty());
    data.position = {100, 475};
    EventSystem::Current()->RaycastAll(data, results);
    // Row 0 spans y 450 to 500 and lies over the view's own image, so it comes first and the view
    // second.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].gameObject.Get(), &rows[0]->Owner());
}

TEST_F(UiScrollTest, ADragScrollsTheInertiaCarriesItOnAndDecaysAndStoppingEndsItAtOnce) {
    Drag({100, 350}, {100, 450}, 5);
    const float afterDrag = content->AnchoredPosition().y;
    EXPECT_GT(afterDrag, 70.0f);  // the drag began once past the threshold, then followed the pointer
    const float v1 = view->Velocity().y;
    EXPECT_GT(v1, 100.0f);
    Frame();
    const float v2 = view->Velocity().y;
    EXPECT_GT(content->AnchoredPosition().y, afterDrag);
    EXPECT_LT(v2, v1);
    view->StopMovement();
    const float stopped = content->AnchoredPosition().y;
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, stopped);
    EXPECT_EQ(view->Velocity(), Vector2());
}

TEST_F(UiScrollTest, ClampedEndsStopTheContentAndElasticEndsSpringBack) {
    view->SetMovementType(ScrollRect::MovementType::Clamped);
    Drag({100, 450}, {100, 350}, 4);  // pulling the top of the list down
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);

    view->SetMovementType(ScrollRect::MovementType::Elastic);
    // Played out by hand rather than through Drag, because the stretch has to be read while the
    // pointer is still down.
    Input::PressAt({100, 450});
    Frame();
    for (int i = 1; i <= 4; ++i) {
        Input::MoveTo({100, 450 - 25.0f * i});
        Frame();
    }
    const float stretched = content->AnchoredPosition().y;
    EXPECT_LT(stretched, 0.0f);
    EXPECT_GT(stretched, -85.0f);  // less than the finger went past the threshold
    Input::ReleaseAt({100, 350});
    Frame();
    // Two seconds at the default step for the spring to settle.
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5f);
}

TEST_F(UiScrollTest, SettingTheNormalisedPositionMovesTheContentAndRaisesValueChanged) {
    std::vector<Vector2> changes;
    view->OnValueChanged().AddListener([&](Vector2 p) { changes.push_back(p); });
    EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 1);
    view->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 800);
    EXPECT_NEAR(view->VerticalNormalizedPosition(), 0, 1e-5f);
    Frame();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0].y, 0, 1e-5f);
    // Not a number must be ignored: the content stays at 800 instead of taking a position that
    // later sums could not recover from.
    view->SetVerticalNormalizedPosition(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 800);
    view->SetNormalizedPosition({0, 0.5f});
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 400);
}

TEST_F(UiScrollTest, ContentSmallerThanTheViewportSitsAtItsStartAndScrollsNowhere) {
    for (size_t i = 2; i < rows.size(); ++i)
        DestroyNow(&rows[i]->Owner());
    Frame();
    EXPECT_FLOAT_EQ(content->Size().y, 100);
    // Two rows make 100 units in a view of 200, so there is no range to scroll and even the end
    // position maps to 0.
    view->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);
    view->SetMovementType(ScrollRect::MovementType::Clamped);
    Drag({100, 450}, {100, 300}, 4);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);
}
