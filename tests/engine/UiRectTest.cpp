/*
 * Checks how rectangles in an interface tree turn into screen pixels and back, for overlay, camera
 * and world canvases, and how nested groups combine their effects. The tests build a small tree
 * under a canvas and compare the outcome with pixel values worked out by hand. Where a changed
 * screen size has to reach the canvas, a frame is stepped first. On an overlay canvas without a
 * scaler one unit is one pixel of the 720 by 1280 screen.
 */
#include <gtest/gtest.h>

#include "UiTest.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

namespace {

// The null camera stands for an overlay canvas, whose rectangles are already in screen pixels;
// other canvases need their camera passed instead.
Rect ScreenRectOf(const RectTransform& rect) {
    return RectTransformUtility::ScreenRect(rect, nullptr);
}

// x and y are the lower-left corner with y growing upwards, so a bar at the top has a large y.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

}  // namespace

class UiRectTest : public UiTest {};

TEST_F(UiRectTest, AnchoredRectanglesResolveToPixelsAtBothOrientationsWithTheScalerMatchingWidthThenHeight) {
    struct Case {
        int screenW, screenH;
        float match;
        float scale;
    };
    // Reference 720x1280: matching the width scales by width, matching the height by height.
    const Case cases[] = {{720, 1280, 0.0f, 1.0f},
                          {720, 1280, 1.0f, 1.0f},
                          {1280, 720, 0.0f, 1280.0f / 720.0f},
                          {1280, 720, 1.0f, 720.0f / 1280.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH << " match " << c.match);
        Screen::SetSize(c.screenW, c.screenH);
        Canvas* canvas = MakeCanvas();
        auto* scaler = canvas->Owner().AddComponent<CanvasScaler>();
        scaler->SetMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({720, 1280});
        scaler->SetMatchWidthOrHeight(c.match);
        // Applies the screen size and the scaler at once, so the values below can be read without
        // stepping a frame.
        canvas->FollowScreen();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
        // The canvas measures itself in scaled units: 1280x720 matched by width has scale 1.778
        // and is 720 by 405 units; matched by height it is about 2275.6 by 1280.
        const Vector2 size = canvas->GetComponent<RectTransform>()->Size();
        EXPECT_NEAR(size.x, c.screenW / c.scale, 0.01f);
        EXPECT_NEAR(size.y, c.screenH / c.scale, 0.01f);

        // A top bar across the whole width, 100 units high, and a 200x50 button 20 units from the lower-right.
        Object* bar = Object::Create("Bar", &canvas->Owner());
        auto* barRect = bar->AddComponent<RectTransform>();
        barRect->SetAnchors({0, 1}, {1, 1});
        barRect->SetPivot({0.5f, 1});
        // The anchors span the parent in x, so a delta of 0 means its full width; in y they meet,
        // so 100 is the height itself, hanging down from the pivot at the top.
        barRect->SetSizeDelta({0, 100});
        Object* button = Object::Create("Button", &canvas->Owner());
        auto* buttonRect = button->AddComponent<RectTransform>();
        buttonRect->SetAnchors({1, 0}, {1, 0});
        buttonRect->SetPivot({1, 0});
        buttonRect->SetAnchoredPosition({-20, 20});
        buttonRect->SetSizeDelta({200, 50});

        // At 1280x720 matched by width the bar is 177.8 pixels high and starts at 720 - 177.8 =
        // 542.2. The button's left edge is 20 + 200 = 220 units from the right: 1280 - 391.1 =
        // 888.9.
        ExpectRect(ScreenRectOf(*barRect), 0, c.screenH - 100 * c.scale, static_cast<float>(c.screenW), 100 * c.scale);
        ExpectRect(ScreenRectOf(*buttonRect), c.screenW - 220 * c.scale, 20 * c.scale, 200 * c.scale, 50 * c.scale);
        DestroyNow(&canvas->Owner());
    }
}

TEST_F(UiRectTest, OffsetsAndStretchedAnchorsAgreeWithSizeDeltaAndPosition) {
    Canvas* canvas = MakeCanvas();
    Object* panel = Object::Create("Panel", &canvas->Owner());
    auto* rect = panel->AddComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({10, 20});
    rect->SetOffsetMax({-30, -40});
    ExpectRect(ScreenRectOf(*rect), 10, 20, 720 - 40, 1280 - 60);
    // On stretched anchors the size delta is the upper offset minus the lower one: -30 - 10 = -40
    // and -40 - 20 = -60.
    EXPECT_EQ(rect->SizeDelta(), Vector2(-40, -60));
    EXPECT_EQ(rect->OffsetMin(), Vector2(10, 20));
    EXPECT_EQ(rect->OffsetMax(), Vector2(-30, -40));
}

TEST_F(UiRectTest, AScreenPointMapsToALocalPointThroughTheInterfaceCameraAndMissesOutside) {
    Object* cameraObject = Object::Create("UICamera");
    // Away from the origin, so that a mapping which left out the camera's position would miss the
    // panel.
    cameraObject->GetTransform().SetPosition({100, 50, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(6.4f);  // 12.8 world units over 1280 pixels: a hundredth of a unit per pixel
    Canvas* canvas = MakeCanvas();
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->SetPlaneDistance(5);
    canvas->SetWorldCamera(camera);
    Object* panel = Object::Create("Panel", &canvas->Owner());
    auto* rect = panel->AddComponent<RectTransform>();
    rect->SetSizeDelta({200, 100});  // centred on the screen

    Vector2 local;
    // The local origin is the panel's pivot at the screen's middle, (360, 640), so the offsets
    // come back as (50, -25).
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {360 + 50, 640 - 25}, camera, local));
    EXPECT_NEAR(local.x, 50, 0.05f);
    EXPECT_NEAR(local.y, -25, 0.05f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {360 + 99, 640}, camera));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {360 + 101, 640}, camera));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {360, 640 + 51}, camera));
    // The other way: the panel's corner lands on its screen pixel.
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corner 0 is the lower-left one: 360 - 100 = 260 and 640 - 50 = 590.
    const Vector2 s = RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
    EXPECT_NEAR(s.x, 260, 0.05f);
    EXPECT_NEAR(s.y, 590, 0.05f);
}

TEST_F(UiRectTest, AWorldCanvasStaysWhereItStandsAndIsHitThroughTheMainCamera) {
    Object* cameraObject = Object::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(6.4f);  // a hundredth of a unit per pixel
    Object* holder = Object::Create("Bubble");
    holder->SetActive(false);  // a world canvas is authored so: it never follows the screen
    holder->GetTransform().SetPosition({2, 1, 0});
    // The scale turns one canvas unit into a hundredth of a world unit, which this camera shows as
    // one pixel.
    holder->GetTransform().SetLocalScale({0.01f, 0.01f, 1});
    auto* rect = holder->AddComponent<RectTransform>();
    rect->SetSizeDelta({200, 100});
    auto* canvas = holder->AddComponent<Canvas>();
    canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
    holder->SetActive(true);
    Frame();
    EXPECT_EQ(canvas->EventCamera(), camera);
    EXPECT_NEAR(holder->GetTransform().Position().x, 2, 1e-4f) << "not moved to the screen";
    EXPECT_NEAR(rect->GetRect().width, 200, 1e-3f) << "its own size, not the screen's";
    // Two units right and one up of the middle of a 720 by 1280 screen: 200 and 100 pixels.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {360 + 200 + 99, 640 + 100}, camera));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {360 + 200 + 101, 640 + 100}, camera));
}

TEST_F(UiRectTest, AChangeOfTheScreenSizeRaisesTheCanvasSizeChangedOnce) {
    Canvas* canvas = MakeCanvas();
    // Lets the canvas take its first size before anything listens, so that only later changes are
    // counted.
    Frame();
    int canvasChanges = 0, rectChanges = 0;
    Vector2 reported, screen;
    canvas->SizeChanged().AddListener([&](Vector2 size, Vector2 s) {
        ++canvasChanges;
        reported = size;
        screen = s;
    });
    canvas->GetComponent<RectTransform>()->SizeChanged().AddListener([&] { ++rectChanges; });
    Frame();
    EXPECT_EQ(canvasChanges, 0);
    Screen::SetSize(1280, 720);
    Frame();
    Frame();
    EXPECT_EQ(canvasChanges, 1);
    EXPECT_EQ(rectChanges, 1);
    EXPECT_EQ(reported, Vector2(1280, 720));
    EXPECT_EQ(screen, Vector2(1280, 720));
}

TEST_F(UiRectTest, NestedCanvasGroupsMultiplyAlphaAndCombineFlagsUpToOneThatIgnoresItsParents) {
    Canvas* canvas = MakeCanvas();
    Object* outer = Object::Create("Outer", &canvas->Owner());
    auto* a = outer->AddComponent<CanvasGroup>();
    a->SetAlpha(0.5f);
    a->SetInteractable(false);
    Object* inner = Object::Create("Inner", outer);
    auto* b = inner->AddComponent<CanvasGroup>();
    b->SetAlpha(0.5f);
    Object* leaf = Object::Create("Leaf", inner);
    // Both groups above the leaf count: 0.5 * 0.5 = 0.25. One group that is not interactable is
    // enough to switch the leaf off.
    CanvasGroup::Effect e = CanvasGroup::Of(*leaf);
    EXPECT_FLOAT_EQ(e.alpha, 0.25f);
    EXPECT_FALSE(e.interactable);
    EXPECT_TRUE(e.blocksRaycasts);
    // Cuts the chain at the inner group, which still counts itself: its own 0.5 remains, and the
    // outer group no longer reaches the leaf.
    b->SetIgnoreParentGroups(true);
    e = CanvasGroup::Of(*leaf);
    EXPECT_FLOAT_EQ(e.alpha, 0.5f);
    EXPECT_TRUE(e.interactable);
}

TEST_F(UiRectTest, AWorldPositionSetThroughTheRectangleSurvivesItsNextResolve) {
    Canvas* canvas = MakeCanvas();
    Object* panel = Object::Create("Panel", &canvas->Owner());
    auto* rect = panel->AddComponent<RectTransform>();
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetWorldPosition({100, 200, 0});
    EXPECT_EQ(rect->GetTransform().Position(), Vector3(100, 200, 0));
    // Anchored positions count from the anchor, here the top right corner at (720, 1280), so the
    // result is (-620, -1080).
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(100 - 720, 200 - 1280));
    Screen::SetSize(720, 1000);  // the parent resolves again: the element keeps its offset from its anchor
    Frame();
    // The anchor is now at y 1000, and 1000 - 1080 = -80. The width stayed 720, so x is still 100.
    EXPECT_EQ(rect->GetTransform().Position(), Vector3(100, 200 - 280, 0));
}
