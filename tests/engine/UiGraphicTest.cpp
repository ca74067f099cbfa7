/*
 * Checks what UI graphics turn into: the vertices of their meshes, the materials and textures they
 * use, and the draw list that a frame produces. The fixture installs the frame stages with its own
 * drawer and list, so Frame rebuilds changed graphics and refills the list that the tests read.
 * Counters for rebuilds, text renders and modifier calls show that unchanged graphics are left
 * alone. Two small mesh effects change a mesh after its graphic has built it, one by adding
 * vertices and one by moving them.
 */
#include <gtest/gtest.h>

#include "UiTest.h"
#include "engine/platform/FrameStages.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/CanvasDrawer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

using namespace engine;

namespace {

// Adds one quad of its own after the graphic's.
class ExtraQuad : public BaseMeshEffect {
public:
    // Counts the runs of ModifyMesh, which lets a test tell a rebuild from a frame that reused the
    // old mesh.
    int calls = 0;
    void ModifyMesh(VertexHelper& vh) override {
        ++calls;
        UIVertex quad[4];
        // The corners go lower left, upper left, upper right, lower right, in the graphic's own
        // space. The size and the red colour are fixed, so the quad can be told from the graphic's
        // white vertices whatever the graphic's size.
        const Vector3 at[4] = {{0, 0, 0}, {0, 5, 0}, {5, 5, 0}, {5, 0, 0}};
        for (int i = 0; i < 4; ++i)
            quad[i] = UIVertex::Make(at[i], Color32(255, 0, 0, 255), {0, 0});
        vh.AddUIVertexQuad(quad);
    }
};

// Moves every vertex right by half its height.
class Shear : public BaseMeshEffect {
public:
    void ModifyMesh(VertexHelper& vh) override {
        // Each vertex is read, changed and written back under its index, so the count stays the
        // same. The loop sees just the vertices present when it runs; those added by a later
        // component keep their place. A corner at (0, 20) moves to (10, 20).
        for (int i = 0; i < vh.CurrentVertCount(); ++i) {
            UIVertex v = vh.GetVertex(i);
            v.position.x += v.position.y * 0.5f;
            vh.SetUIVertex(v, i);
        }
    }
};

// Makes a square sprite that covers a whole new texture, with its pivot in the middle. The border
// defaults to zero and is given only where slicing is tested.
std::shared_ptr<Sprite> Square(int pixels, Vector4 border = {}) {
    auto texture = std::make_shared<Texture>("square", engine::Image(pixels, pixels));
    return std::make_shared<Sprite>("square", texture,
                                    Rect(0, 0, static_cast<float>(pixels), static_cast<float>(pixels)),
                                    Vector2(0.5f, 0.5f), 100.0f, border);
}

}  // namespace

class UiGraphicTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The stages get the addresses of the fixture's drawer and list, so both members have to
        // outlive the last Frame of a test.
        FrameStages::Install(runtime, &drawer, &list);
        canvas = MakeCanvas();
    }
    void TearDown() override {
        // The default material is shared by all graphics and outlives a test, so a replacement set
        // in one test would otherwise colour the next.
        Graphic::SetDefaultMaterial(nullptr);
        UiTest::TearDown();
    }

    SceneDrawer drawer;
    DrawList list;
    Canvas* canvas = nullptr;
};

TEST_F(UiGraphicTest, ModifiersChangeTheDrawnVertexListInComponentOrder) {
    auto* image = BoxWith<UIImage>("Image", &canvas->Owner(), {100, 200}, {40, 20});
    image->Owner().AddComponent<Shear>();
    auto* extra = image->Owner().AddComponent<ExtraQuad>();
    Frame();
    const VertexHelper& mesh = image->Mesh();
    // The image's quad gives vertices 0 to 3 and ExtraQuad adds 4 to 7.
    ASSERT_EQ(mesh.CurrentVertCount(), 8);
    // Sheared: the upper-left corner moved right by half the height; the added quad came after the shear.
    EXPECT_EQ(mesh.GetVertex(1).position, Vector3(10, 20, 0));
    // Shear was added first and ran before this quad existed. In the other order this corner would
    // be at x = 5 * 0.5 = 2.5.
    EXPECT_EQ(mesh.GetVertex(5).position, Vector3(0, 5, 0));
    EXPECT_EQ(extra->calls, 1);
    // The draw list shows the same: the sheared corner at its screen pixel (from the top), and the red quad.
    ASSERT_EQ(list.Vertices().size(), 8u);
    // The image stands at (100, 200), so the sheared corner (10, 20) lands at x = 110 and at 220
    // from the bottom. The draw list counts y from the top of the 1280 high screen.
    EXPECT_FLOAT_EQ(list.Vertices()[1].x, 110);
    EXPECT_FLOAT_EQ(list.Vertices()[1].y, 1280 - 220);
    EXPECT_EQ(list.Vertices()[4].color, Color32(255, 0, 0, 255));
    // Each of the two quads is drawn as two triangles, so 2 * 6 = 12 indices.
    EXPECT_EQ(list.Indices().size(), 12u);
}

TEST_F(UiGraphicTest, AQuadOfTwoTrianglesStreamsSixVertices) {
    VertexHelper vh;
    UIVertex quad[4];
    // The x coordinate doubles as the vertex's number, so the stream below can be read as the
    // order of corners: triangles 0, 1, 2 and 2, 3, 0, with corners 0 and 2 repeated.
    for (int i = 0; i < 4; ++i)
        quad[i] = UIVertex::Make({static_cast<float>(i), 0, 0}, {}, {});
    vh.AddUIVertexQuad(quad);
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    ASSERT_EQ(stream.size(), 6u);
    const float expected[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(stream[static_cast<size_t>(i)].position.x, expected[i]);
    EXPECT_EQ(vh.GetVertex(9).position, Vector3());  // out of range reads a default vertex
}

TEST_F(UiGraphicTest, ARequestedRebuildCallsTheModifierAgainAndAnUnchangedGraphicIsNotRebuilt) {
    auto* image = BoxWith<UIImage>("Image", &canvas->Owner(), {0, 0}, {10, 10});
    auto* extra = image->Owner().AddComponent<ExtraQuad>();
    Frame();
    // The count after the first frame serves as the baseline, so the test does not depend on how
    // many rebuilds the set-up takes.
    const int rebuilds = image->RebuildCount();
    EXPECT_EQ(extra->calls, 1);
    Frame();
    Frame();
    EXPECT_EQ(image->RebuildCount(), rebuilds);
    EXPECT_EQ(extra->calls, 1);
    extra->RequestRebuild();
    EXPECT_EQ(extra->calls, 1);  // not before the toolkit's stage
    Frame();
    EXPECT_EQ(extra->calls, 2);
    // Disabling the effect must itself cause a rebuild: the call count stays at 2, but the mesh
    // drops from 8 vertices back to the image's 4.
    extra->SetEnabled(false);
    Frame();
    EXPECT_EQ(extra->calls, 2);
    EXPECT_EQ(image->Mesh().CurrentVertCount(), 4);
}

TEST_F(UiGraphicTest, AnImageWithoutMaterialUsesTheDefaultAndFollowsItsReplacement) {
    auto* image = BoxWith<UIImage>("Image", &canvas->Owner(), {0, 0}, {10, 10});
    ASSERT_NE(image->GetMaterial(), nullptr);
    EXPECT_EQ(image->GetMaterial(), Graphic::DefaultMaterial());
    EXPECT_EQ(image->OwnMaterial(), nullptr);
    auto glow = std::make_shared<Material>("Glow", nullptr, Color(1, 0.5f, 0, 1), BlendMode::Additive);
    // The image is not touched here. It has no material of its own and looks up the default when
    // asked, so the replacement applies at once.
    Graphic::SetDefaultMaterial(glow);
    EXPECT_EQ(image->GetMaterial(), glow);
    Frame();
    ASSERT_EQ(list.Commands().size(), 1u);
    EXPECT_EQ(list.Commands()[0].blend, BlendMode::Additive);
    // The material's colour multiplies the white vertex colour: 0.5 * 255 = 127.5, rounded up to
    // 128.
    EXPECT_EQ(list.Vertices()[0].color, Color32(255, 128, 0, 255));
    // An image with a material of its own keeps it.
    auto own = std::make_shared<Material>("Own");
    image->SetMaterial(own);
    EXPECT_EQ(image->GetMaterial(), own);
}

TEST_F(UiGraphicTest, CanvasGroupAlphaMultipliesEveryColourAndAZeroAlphaDrawsNothing) {
    RectTransform* groupRect = Box("Group", &canvas->Owner(), {0, 0}, {100, 100});
    auto* group = groupRect->Owner().AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    auto* image = BoxWith<UIImage>("Image", &groupRect->Owner(), {0, 0}, {10, 10});
    image->SetColor(Color(1, 1, 1, 0.5f));
    Frame();
    ASSERT_EQ(list.Vertices().size(), 4u);
    // The group's 0.5 times the image's 0.5 is 0.25, and 0.25 * 255 = 63.75 rounds to 64.
    EXPECT_EQ(list.Vertices()[0].color.a, 64);
    group->SetAlpha(0);
    Frame();
    EXPECT_TRUE(list.Vertices().empty());
}

TEST_F(UiGraphicTest, SlicedImagesKeepTheirBordersAndFilledImagesShowTheirPart) {
    auto* image = BoxWith<UIImage>("Image", &canvas->Owner(), {0, 0}, {100, 40});
    image->SetSprite(Square(30, {10, 10, 10, 10}));
    image->SetType(UIImage::Type::Sliced);
    Frame();
    const VertexHelper& mesh = image->Mesh();
    // Slicing cuts the rectangle at four places along each axis, giving a shared grid of 4 * 4
    // vertices and 3 * 3 cells with 6 indices each.
    ASSERT_EQ(mesh.CurrentVertCount(), 16);
    EXPECT_EQ(mesh.CurrentIndexCount(), 9 * 6);
    EXPECT_FLOAT_EQ(mesh.GetVertex(1).position.x, 10);  // the left border keeps its 10 pixels
    // The right border also keeps its 10 pixels, 100 - 10 = 90, so the middle takes all the
    // stretching. The texture is cut at 10 of its 30 pixels, hence the coordinate below.
    EXPECT_FLOAT_EQ(mesh.GetVertex(2).position.x, 90);
    EXPECT_NEAR(mesh.GetVertex(1).uv0.x, 10.0f / 30.0f, 1e-5f);

    image->SetType(UIImage::Type::Filled);
    image->SetFillMethod(UIImage::FillMethod::Horizontal);
    // With this origin the fill starts at the right edge: a quarter of 100 pixels covers 75 to
    // 100. The texture coordinate starts at 0.75 as well, so the sprite is cropped and not
    // squeezed.
    image->SetFillOrigin(1);
    image->SetFillAmount(0.25f);
    Frame();
    ASSERT_EQ(image->Mesh().CurrentVertCount(), 4);
    EXPECT_FLOAT_EQ(image->Mesh().GetVertex(0).position.x, 75);
    EXPECT_FLOAT_EQ(image->Mesh().GetVertex(0).uv0.x, 0.75f);

    image->SetFillMethod(UIImage::FillMethod::Radial360);
    image->SetFillOrigin(0);
    image->SetFillAmount(0.5f);
    Frame();
    // Half a turn from the bottom, clockwise: the fan covers the left half exactly.
    float maxX = -1e9f;
    // No vertex may lie right of the middle, 100 / 2 = 50. The tolerance allows for rounding in
    // the angle arithmetic.
    for (const UIVertex& v : image->Mesh().Vertices())
        maxX = std::max(maxX, v.position.x);
    EXPECT_NEAR(maxX, 50, 1e-3f);
    EXPECT_GT(image->Mesh().CurrentIndexCount(), 0);
}

TEST_F(UiGraphicTest, APreserveAspectImageFitsInsideItsRectangleAndSetNativeSizeTakesTheSprite) {
    auto* image = BoxWith<UIImage>("Image", &canvas->Owner(), {0, 0}, {100, 40});
    image->SetSprite(Square(20));
    image->SetPreserveAspect(true);
    image->Rect()->SetPivot({0.5f, 0.5f});  // the square sits around the pivot
    Frame();
    // The square sprite grows until it meets the shorter side, so it is drawn 40 by 40 in the 100
    // by 40 rectangle, 20 to each side of the pivot.
    EXPECT_FLOAT_EQ(image->Mesh().GetVertex(0).position.x, -20);
    EXPECT_FLOAT_EQ(image->Mesh().GetVertex(2).position.x, 20);
    EXPECT_FLOAT_EQ(image->Mesh().GetVertex(2).position.y, 20);
    image->SetNativeSize();
    EXPECT_EQ(image->Rect()->Size(), Vector2(20, 20));
}

TEST_F(UiGraphicTest, ALabelRasterisesOnlyWhenItsTextOrSettingsChangeAndDrawsItsOutline) {
    auto* label = BoxWith<Text>("Label", &canvas->Owner(), {0, 0}, {200, 50});
    label->SetText("Hello");
    Frame();
    Frame();
    // Two frames but one rasterisation: the second frame reuses the finished text image.
    EXPECT_EQ(label->RenderCount(), 1);
    EXPECT_GT(label->PreferredWidth(), 0.0f);
    label->SetAlpha(0.5f);  // a fade changes the vertices only
    Frame();
    EXPECT_EQ(label->RenderCount(), 1);
    // The fade reaches the vertex colours, 0.5 * 255 rounded to 128, while the text image stays as
    // it was.
    EXPECT_EQ(label->Mesh().GetVertex(0).color.a, 128);
    auto* outline = label->Owner().AddComponent<Outline>();
    Frame();
    EXPECT_EQ(label->RenderCount(), 2);
    // The outline is a kind of shadow.
    EXPECT_EQ(label->GetComponent<Shadow>(), outline);
    // Setting the same text again counts as no change, so the count stays at 2. The texture is as
    // wide as the label's rectangle.
    label->SetText("Hello");
    Frame();
    EXPECT_EQ(label->RenderCount(), 2);
    ASSERT_NE(label->MainTexture(), nullptr);
    EXPECT_EQ(label->MainTexture()->Width(), 200);
}

TEST_F(UiGraphicTest, ACopiedLabelDrawsItsOwnText) {
    auto* label = BoxWith<Text>("Label", &canvas->Owner(), {0, 0}, {200, 50});
    label->SetText("First");
    Frame();
    Object* copy = Object::Instantiate(label->Owner(), &canvas->Owner());
    copy->SetActive(true);
    auto* copied = copy->GetComponent<Text>();
    EXPECT_EQ(copied->GetText(), "First");
    copied->SetText("Second, longer");
    Frame();
    ASSERT_NE(label->MainTexture(), nullptr);
    ASSERT_NE(copied->MainTexture(), nullptr);
    // The two labels must not share a text image, or the copy's longer text would show up in the
    // original. The original's count of 1 shows that it was not drawn anew either.
    EXPECT_NE(label->MainTexture(), copied->MainTexture());
    EXPECT_EQ(label->RenderCount(), 1);
}

TEST_F(UiGraphicTest, ARawImageDrawsItsTexturePart) {
    auto* raw = BoxWith<RawImage>("Picture", &canvas->Owner(), {0, 0}, {64, 64});
    auto texture = std::make_shared<Texture>("remote", engine::Image(8, 8));
    raw->SetTexture(texture);
    raw->SetUVRect({0.5f, 0, 0.5f, 1});
    Frame();
    ASSERT_EQ(list.Commands().size(), 1u);
    EXPECT_EQ(list.Commands()[0].texture, texture.get());
    // The part starts at 0.5 and is 0.5 wide, so the left corner reads 0.5 and the right one 0.5 +
    // 0.5 = 1.
    EXPECT_FLOAT_EQ(list.Vertices()[0].u, 0.5f);
    EXPECT_FLOAT_EQ(list.Vertices()[3].u, 1.0f);
}

TEST_F(UiGraphicTest, ADisabledCanvasDrawsNothing) {
    BoxWith<UIImage>("Image", &canvas->Owner(), {0, 0}, {10, 10});
    Frame();
    EXPECT_EQ(list.Vertices().size(), 4u);
    canvas->SetEnabled(false);
    Frame();
    EXPECT_TRUE(list.Vertices().empty());
}

TEST_F(UiGraphicTest, CanvasesDrawBySortingOrderAndANestedOverridingCanvasDrawsApart) {
    auto* low = BoxWith<UIImage>("Low", &canvas->Owner(), {0, 0}, {10, 10});
    RectTransform* nestedRect = Box("Nested", &canvas->Owner(), {0, 0}, {10, 10});
    auto* nested = nestedRect->Owner().AddComponent<Canvas>();
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(10);
    auto* top = BoxWith<UIImage>("Top", &nestedRect->Owner(), {0, 0}, {10, 10});
    Canvas* middle = MakeCanvas("Middle");
    middle->SetSortingOrder(5);
    auto* mid = BoxWith<UIImage>("Mid", &middle->Owner(), {0, 0}, {10, 10});
    // Made last of all, yet expected right after Low, because it belongs to the same canvas. Mid
    // follows with order 5, then Top, whose nested canvas leaves its parent's place for order 10.
    auto* after = BoxWith<UIImage>("After", &canvas->Owner(), {0, 0}, {10, 10});
    Frame();
    EXPECT_EQ(CanvasDrawer::LastDrawn(), (std::vector<const Graphic*>{low, after, mid, top}));
}

TEST_F(UiGraphicTest, ACameraCanvasDrawsInItsCamerasTurn) {
    Object* back = Object::Create("Back");
    auto* backCamera = back->AddComponent<Camera>();
    backCamera->SetDepth(0);
    Object* front = Object::Create("Front");
    auto* frontCamera = front->AddComponent<Camera>();
    frontCamera->SetDepth(1);
    frontCamera->SetViewport({0.5f, 0, 0.5f, 1});
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(backCamera);
    BoxWith<UIImage>("Image", &canvas->Owner(), {0, 0}, {10, 10})->SetColor(Color(1, 0, 0, 1));
    Frame();
    // The back camera's clear, then the canvas, then the front camera's clear over its half.
    ASSERT_EQ(list.Vertices().size(), 12u);
    EXPECT_EQ(list.Vertices()[4].color, Color32(255, 0, 0, 255));
    EXPECT_FLOAT_EQ(list.Vertices()[8].x, 360);
}
