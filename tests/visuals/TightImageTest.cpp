/*
 * Tests how a mesh modifier swaps an image's plain quad for the outline of a tightly packed
 * sprite. The fixture gives the modifier an 80 × 60 rectangle and a separate holder object, from
 * which the sprite, the colour and the keep-aspect setting come. Each test passes a fresh quad
 * through ModifyMesh and checks the vertices left in it; the quad survives only where no outline
 * can be had.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/image/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/VertexHelper.h"
#include "tests/support/InterfaceBox.h"
#include "visuals/TightImage.h"

namespace {

using engine::Color32;
using engine::Rect;
using engine::Sprite;
using engine::Vector2;
using engine::VertexHelper;

std::shared_ptr<engine::Texture> Atlas() {
    return std::make_shared<engine::Texture>("atlas", engine::Image(100, 50));
}

// A 40 × 20 pixel piece at (20, 10) of a 100 × 50 atlas, with an outline of four points: two on the piece's lower
// edge, one on its upper edge and one beyond its upper-left corner.
std::shared_ptr<Sprite> TightPiece(Vector2 pivot = {0.5f, 0.5f}) {
    auto sprite = std::make_shared<Sprite>("piece", Atlas(), Rect(20, 10, 40, 20), pivot, 50.0f);
    // Times the atlas size, (0.2, 0.2) is pixel (20, 10), the piece's lower-left corner. (0.1,
    // 0.7) is pixel (10, 35), a quarter of the width to the left of the piece and a quarter of its
    // height above it.
    sprite->SetOutline({{0.2f, 0.2f}, {0.6f, 0.2f}, {0.4f, 0.6f}, {0.1f, 0.7f}}, {0, 1, 2, 0, 2, 3});
    return sprite;
}

VertexHelper ImageQuad() {
    VertexHelper vh;
    vh.AddRect(0, 0, 80, 60, {255, 255, 255, 255}, 0, 0, 1, 1);
    return vh;
}

class TightImageTest : public ::testing::Test {
protected:
    TightImageTest() {
        own = testsupport::Box("Picture", nullptr, {0, 0}, {80, 60});
        tight = own->Owner().AddComponent<TightImage>();
        holder = engine::Object::Create("Holder")->AddComponent<engine::UIImage>();
        // Four different channels, so a swapped or dropped one shows: times 255 they are the 255,
        // 51, 102 and 153 expected at each vertex.
        holder->SetColor({1.0f, 0.2f, 0.4f, 0.6f});
        tight->SetSpriteHolder(holder);
    }

    void ExpectPositions(const VertexHelper& vh, const std::vector<Vector2>& expected) {
        // A fatal assertion leaves only this helper, which is enough to keep the loop from reading
        // vertices the mesh lacks.
        ASSERT_EQ(vh.CurrentVertCount(), static_cast<int>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(vh.GetVertex(static_cast<int>(i)).position.x, expected[i].x, 1e-3f) << "vertex " << i;
            EXPECT_NEAR(vh.GetVertex(static_cast<int>(i)).position.y, expected[i].y, 1e-3f) << "vertex " << i;
        }
    }

    engine::Runtime runtime;
    engine::RectTransform* own = nullptr;
    TightImage* tight = nullptr;
    engine::UIImage* holder = nullptr;
};

TEST_F(TightImageTest, TheOutlineReplacesTheQuadInsideTheRectangle) {
    holder->SetSprite(TightPiece());
    VertexHelper vh = ImageQuad();
    tight->ModifyMesh(vh);
    // Over the piece the points lie at (0, 0), (1, 0), (0.5, 1) and (-0.25, 1.25), the last clamped to (0, 1).
    ExpectPositions(vh, {{0, 0}, {80, 0}, {40, 60}, {0, 60}});
    const Vector2 uvs[] = {{0.2f, 0.2f}, {0.6f, 0.2f}, {0.4f, 0.6f}, {0.1f, 0.7f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(vh.GetVertex(i).uv0, uvs[i]);
        EXPECT_EQ(vh.GetVertex(i).color, Color32(255, 51, 102, 153));
    }
    EXPECT_EQ(vh.Indices(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
}

TEST_F(TightImageTest, KeepingTheAspectPlacesTheShapeByThePivot) {
    struct Case {
        const char* what;
        Vector2 size, pivot;
        Rect drawn;
    };
    // The sprite is 40 × 20, so a width of 100 allows a height of 50, and a height of 60 a width
    // of 120. The shape starts at minus the pivot times the drawn size: pivot (1, 0) gives x =
    // -120.
    const Case cases[] = {
        {"twice as wide as high, centred", {100, 200}, {0.5f, 0.5f}, {-50, -25, 100, 50}},
        {"twice as wide as high, at the bottom", {100, 200}, {0, 0}, {0, 0, 100, 50}},
        {"at the top", {100, 200}, {0, 1}, {0, -50, 100, 50}},
        {"wider than the sprite, at the right", {300, 60}, {1, 0}, {-120, 0, 120, 60}},
    };
    holder->SetSprite(TightPiece());
    holder->SetPreserveAspect(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        own->SetSizeDelta(c.size);
        own->SetPivot(c.pivot);
        VertexHelper vh = ImageQuad();
        tight->ModifyMesh(vh);
        const Rect& f = c.drawn;
        ExpectPositions(vh, {{f.x, f.y}, {f.XMax(), f.y}, {f.x + f.width / 2, f.YMax()}, {f.x, f.YMax()}});
    }
}

TEST_F(TightImageTest, AnythingButATightlyPackedSpriteIsLeftAsTheImageDrewIt) {
    auto untouched = [&](const char* what) {
        SCOPED_TRACE(what);
        VertexHelper vh = ImageQuad();
        tight->ModifyMesh(vh);
        ASSERT_EQ(vh.CurrentVertCount(), 4);
        // The outline also has four points and six indices, so the counts alone could not tell the
        // two meshes apart. Its third point would be at (40, 60).
        EXPECT_EQ(vh.GetVertex(2).position, (engine::Vector3{80, 60, 0}));
        EXPECT_EQ(vh.CurrentIndexCount(), 6);
    };
    untouched("no sprite");
    holder->SetSprite(Sprite::FromTexture(Atlas()));
    untouched("an unpacked sprite");
    holder->SetSprite(std::make_shared<Sprite>("cut", Atlas(), Rect(20, 10, 40, 20)));
    untouched("a sprite cut by rectangle");
    tight->SetSpriteHolder(nullptr);
    untouched("no holder");
}

}  // namespace
