#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/display/Screen.h"
#include "engine/image/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/VertexHelper.h"
#include "gui/GUIManager.h"
#include "tests/support/InterfaceBox.h"
#include "visuals/Fill.h"

namespace {

using engine::Color32;
using engine::UIVertex;
using engine::Vector2;
using engine::Vector3;
using engine::VertexHelper;

// One quad AddRect should have written: its two corners and its texture box.
struct Quad {
    const char* what;
    Vector2 min, max, uvMin, uvMax;
};

void ExpectQuads(const VertexHelper& vh, int first, const std::vector<Quad>& quads, Color32 color) {
    ASSERT_EQ(vh.CurrentVertCount(), first + 4 * static_cast<int>(quads.size()));
    ASSERT_EQ(vh.CurrentIndexCount(), (first / 4 + static_cast<int>(quads.size())) * 6);
    for (size_t q = 0; q < quads.size(); ++q) {
        SCOPED_TRACE(quads[q].what);
        const Quad& e = quads[q];
        const int b = first + 4 * static_cast<int>(q);
        // Corners min, (max.x, min.y), max, (min.x, max.y).
        const Vector2 at[4] = {e.min, {e.max.x, e.min.y}, e.max, {e.min.x, e.max.y}};
        const Vector2 uv[4] = {e.uvMin, {e.uvMax.x, e.uvMin.y}, e.uvMax, {e.uvMin.x, e.uvMax.y}};
        for (int k = 0; k < 4; ++k) {
            const UIVertex v = vh.GetVertex(b + k);
            EXPECT_NEAR(v.position.x, at[k].x, 1e-3f) << "corner " << k;
            EXPECT_NEAR(v.position.y, at[k].y, 1e-3f) << "corner " << k;
            EXPECT_FLOAT_EQ(v.position.z, 0.0f);
            EXPECT_FLOAT_EQ(v.uv0.x, uv[k].x) << "corner " << k;
            EXPECT_FLOAT_EQ(v.uv0.y, uv[k].y) << "corner " << k;
            EXPECT_EQ(v.color, color);
            // The scratch quad starts all zero and the fill writes only the rest.
            EXPECT_EQ(v.uv1, Vector2());
            EXPECT_EQ(v.normal, Vector3());
        }
        const std::vector<int> triangles(vh.Indices().begin() + (b / 4) * 6, vh.Indices().begin() + (b / 4) * 6 + 6);
        EXPECT_EQ(triangles, (std::vector<int>{b, b + 1, b + 2, b + 2, b + 3, b}));
    }
}

VertexHelper ImageQuad(float width, float height) {
    VertexHelper vh;
    vh.AddRect(0, 0, width, height, {255, 255, 255, 255}, 0, 0, 1, 1);
    return vh;
}

class FillTest : public ::testing::Test {
protected:
    FillTest() {
        // The border lies far from the origin and doubles what it holds, so only its full world-to-local
        // transform brings the fill's own position into the border's units.
        border = testsupport::Box("Border", nullptr, {0, 0}, {400, 300});
        border->GetTransform().SetPosition({1000, 2000, 0});
        border->GetTransform().SetLocalScale({2, 2, 1});
        engine::RectTransform* own = testsupport::Box("Picture", &border->Owner(), {100, 50}, {40, 20});
        image = own->Owner().AddComponent<engine::UIImage>();
        image->SetColor({0.2f, 0.4f, 0.6f, 0.8f});
        fill = own->Owner().AddComponent<Fill>();
        fill->OwnerImage = image;
        fill->Border = border;
        fill->Borders = 0.1f;  // 7.5 beyond the border on every side
    }

    static std::shared_ptr<engine::Sprite> Picture() {
        auto texture = std::make_shared<engine::Texture>("picture", engine::Image(64, 32));
        return engine::Sprite::FromTexture(texture);
    }

    engine::Runtime runtime;
    engine::RectTransform* border = nullptr;
    engine::UIImage* image = nullptr;
    Fill* fill = nullptr;
};

TEST_F(FillTest, EightQuadsRepeatTheEdgesOutToTheWidenedBorder) {
    image->SetSprite(Picture());
    VertexHelper vh = ImageQuad(40, 20);
    fill->ModifyMesh(vh);
    // In the picture's own space the border runs from (-100, -50) to (300, 250); widened by 7.5 that is
    // (-107.5, -57.5) to (307.5, 257.5). The picture covers (0, 0) to (40, 20). The sprite's box, half a
    // pixel in: u from 0.5/64 to 63.5/64, v from 0.5/32 to 31.5/32.
    const float u0 = 0.0078125f, u1 = 0.9921875f, v0 = 0.015625f, v1 = 0.984375f;
    ExpectQuads(vh, 4,
                {
                    {"left strip", {-107.5f, 0}, {0, 20}, {u0, v0}, {u0, v1}},
                    {"right strip", {40, 0}, {307.5f, 20}, {u1, v0}, {u1, v1}},
                    {"bottom strip", {0, -57.5f}, {40, 0}, {u0, v0}, {u1, v0}},
                    {"top strip", {0, 20}, {40, 257.5f}, {u0, v1}, {u1, v1}},
                    {"bottom-left corner", {-107.5f, -57.5f}, {0, 0}, {u0, v0}, {u0, v0}},
                    {"top-right corner", {40, 20}, {307.5f, 257.5f}, {u1, v1}, {u1, v1}},
                    {"top-left corner", {-107.5f, 20}, {0, 257.5f}, {u0, v1}, {u0, v1}},
                    {"bottom-right corner", {40, -57.5f}, {307.5f, 0}, {u1, v0}, {u1, v0}},
                },
                Color32(51, 102, 153, 204));
    const Vector3 at = fill->CurrentPos();
    EXPECT_FLOAT_EQ(at.x, 1200.0f);
    EXPECT_FLOAT_EQ(at.y, 2100.0f);
}

TEST_F(FillTest, OnlyTheSidesThatFallShortOfTheBorderAreFilled) {
    // Pushed against the border's right and top edges (with no margin): only the left and bottom remain.
    fill->Borders = 0;
    engine::RectTransform* own = fill->Rect();
    own->SetAnchoredPosition({360, 280});
    VertexHelper vh = ImageQuad(40, 20);
    fill->ModifyMesh(vh);
    // Without a sprite every texture coordinate is (0, 0).
    ExpectQuads(vh, 4,
                {
                    {"left strip", {-360, 0}, {0, 20}, {}, {}},
                    {"bottom strip", {0, -280}, {40, 0}, {}, {}},
                    {"bottom-left corner", {-360, -280}, {0, 0}, {}, {}},
                },
                Color32(51, 102, 153, 204));

    // An image as large as its border adds nothing.
    own->SetAnchoredPosition({0, 0});
    own->SetSizeDelta({400, 300});
    VertexHelper whole = ImageQuad(400, 300);
    fill->ModifyMesh(whole);
    EXPECT_EQ(whole.CurrentVertCount(), 4);
    EXPECT_EQ(whole.CurrentIndexCount(), 6);
}

TEST_F(FillTest, WithoutABorderItFillsUpToTheInterfaceCanvas) {
    fill->Border = nullptr;
    border->GetTransform().SetPosition({100, 100, 0});
    border->GetTransform().SetLocalScale({1, 1, 1});
    VertexHelper alone = ImageQuad(40, 20);
    fill->ModifyMesh(alone);  // no border and no canvas: nothing to fill up to
    EXPECT_EQ(alone.CurrentVertCount(), 4);

    engine::Screen::SetSize(720, 1280);
    engine::Object* gui = engine::Object::Create("Interface");
    auto* canvas = gui->AddComponent<engine::Canvas>();
    gui->AddComponent<GUIManager>();
    ASSERT_EQ(GUIManager::Canvas(), canvas);
    fill->Borders = 0;
    VertexHelper vh = ImageQuad(40, 20);
    fill->ModifyMesh(vh);
    ASSERT_EQ(vh.CurrentVertCount(), 4 + 8 * 4);
    // The left strip starts at the canvas's left edge, the top strip ends at its top edge, seen from the picture.
    Vector3 corners[4];
    canvas->Rect()->GetWorldCorners(corners);
    const Vector3 lowerLeft = fill->GetTransform().InverseTransformPoint(corners[0]);
    const Vector3 upperRight = fill->GetTransform().InverseTransformPoint(corners[2]);
    EXPECT_NEAR(vh.GetVertex(4).position.x, lowerLeft.x, 1e-2f);
    EXPECT_NEAR(vh.GetVertex(4 + 3 * 4 + 2).position.y, upperRight.y, 1e-2f);
}

TEST_F(FillTest, ItAsksForARefillOnlyAfterMovingByBordersInXOrY) {
    fill->Borders = 10;
    image->Rebuild();
    ASSERT_EQ(image->Mesh().CurrentVertCount(), 4 + 8 * 4);
    const int rebuilds = image->RebuildCount();

    // The toolkit rebuilds what was asked for within the frame.
    border->GetTransform().SetPosition({1009, 1991, 0});
    runtime.Step(1.0f / 60);
    EXPECT_EQ(image->RebuildCount(), rebuilds);
    EXPECT_FLOAT_EQ(fill->CurrentPos().y, 2100.0f);

    border->GetTransform().SetPosition({1000, 2010, 0});
    runtime.Step(1.0f / 60);
    EXPECT_EQ(image->RebuildCount(), rebuilds + 1);
    EXPECT_FLOAT_EQ(fill->CurrentPos().y, 2110.0f);
    runtime.Step(1.0f / 60);
    EXPECT_EQ(image->RebuildCount(), rebuilds + 1);
}

}  // namespace
