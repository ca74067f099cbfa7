/*
 * Checks the sprite helpers on textures built in memory and on picture files: the box a sprite
 * covers in its texture, as fractions of it, that box's size in pixels, the box of visible pixels
 * and the copying of a texture. A sprite with a tight outline is measured by the outline, any
 * other by its rectangle. Without a sprite or texture the results are empty boxes or null.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/image/Image.h"
#include "engine/io/ResourceLoader.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "visuals/SpriteTools.h"

namespace {

using engine::Rect;
using engine::Sprite;
using engine::Texture;
using engine::Vector2;

// The pixels start fully transparent; the copy test relies on that 0.
std::shared_ptr<Texture> Blank(int width, int height) {
    return std::make_shared<Texture>("blank", engine::Image(width, height));
}

// The outline points are fractions of the texture and form a single triangle, so three are needed.
// The 16 x 16 rectangle differs from every outline used here, which shows that the outline is what
// gets measured.
std::shared_ptr<Sprite> Tight(std::shared_ptr<Texture> texture, std::vector<Vector2> outline) {
    auto sprite = std::make_shared<Sprite>("tight", std::move(texture), Rect(0, 0, 16, 16));
    sprite->SetOutline(std::move(outline), {0, 1, 2});
    return sprite;
}

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

TEST(SpriteToolsTest, TheBoxInTheTextureForEachKindOfSprite) {
    auto atlas = Blank(256, 128);
    struct Case {
        const char* what;
        std::shared_ptr<Sprite> sprite;
        Vector2 offset;
        Rect plain, inset;
        Vector2 size;
    };
    // The offset is in pixels and comes off all four sides. For the cut sprite the plain box is
    // 64/256, 32/128, 32/256 and 64/128; an offset of (2, 4) moves the corner to 66/256 and 36/128
    // and leaves 32 - 4 = 28 by 64 - 8 = 56 pixels. The tight outline spans 0.25 to 0.75 both
    // ways, and half of 256 x 128 is 128 x 64.
    const Case cases[] = {
        {"no sprite", nullptr, {0.5f, 0.5f}, {}, {}, {}},
        {"a whole texture",
         Sprite::FromTexture(Blank(256, 256)),
         {0.5f, 0.5f},
         {0, 0, 1, 1},
         {0.5f / 256, 0.5f / 256, 255.0f / 256, 255.0f / 256},
         {256, 256}},
        {"cut from an atlas",
         std::make_shared<Sprite>("cut", atlas, Rect(64, 32, 32, 64)),
         {2, 4},
         {0.25f, 0.25f, 0.125f, 0.5f},
         {66.0f / 256, 36.0f / 128, 28.0f / 256, 56.0f / 128},
         {32, 64}},
        {"tight",
         Tight(atlas, {{0.5f, 0.75f}, {0.25f, 0.25f}, {0.75f, 0.5f}}),
         {2, 4},
         {0.25f, 0.25f, 0.5f, 0.5f},
         {0.25f + 2.0f / 256, 0.25f + 4.0f / 128, 0.5f - 4.0f / 256, 0.5f - 8.0f / 128},
         {128, 64}},
        // The walk starts from an empty box at (1, 1): an outline wholly above 1 still reaches down to 1.
        {"tight above one",
         Tight(atlas, {{1.5f, 1.25f}, {1.25f, 2.0f}, {2.0f, 1.5f}}),
         {0, 0},
         {1, 1, 1, 1},
         {1, 1, 1, 1},
         {256, 128}},
        {"without a texture", std::make_shared<Sprite>("bare", nullptr, Rect(0, 0, 8, 8)), {1, 1}, {}, {}, {8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRect(SpriteTools::UVs(c.sprite.get()), c.plain);
        ExpectRect(SpriteTools::UVs(c.sprite.get(), c.offset), c.inset);
        const Vector2 size = SpriteTools::Size(c.sprite.get());
        EXPECT_FLOAT_EQ(size.x, c.size.x);
        EXPECT_FLOAT_EQ(size.y, c.size.y);
    }
}

TEST(SpriteToolsTest, ContentSpritesOfTheThreeKinds) {
    engine::ResourceLoader content{TOWN_CONTENT_DIR};
    engine::ResourceScope scope{content};
    // Empties the cache, so the sprites are loaded through this test's content loader.
    engine::RenderAssets::Clear();
    auto plain = engine::RenderAssets::SpriteAt("art/house.png");
    auto cut = engine::RenderAssets::SpriteAt("sprites/road/cross");
    auto tight = engine::RenderAssets::SpriteAt("sprites/house_tight");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(tight, nullptr);
    ExpectRect(SpriteTools::UVs(plain.get()), {0, 0, 1, 1});
    // Half a pixel off each side of a 32-pixel square that starts at column 128: the corner goes
    // to 128.5 and 31 pixels remain.
    ExpectRect(SpriteTools::UVs(cut.get(), {0.5f, 0.5f}), {128.5f / 224, 0.5f / 32, 31.0f / 224, 31.0f / 32});
    ASSERT_TRUE(tight->IsTight());
    ExpectRect(SpriteTools::UVs(tight.get()), {0.25f, 0.125f, 0.5f, 0.75f});
    EXPECT_EQ(SpriteTools::Size(tight.get()), Vector2(32, 48)) << "the outline's box, not the sprite's rectangle";
    // Drawn from the pivot in the middle of the 64-pixel picture at 64 pixels to the unit.
    const auto local = tight->OutlineVertices();
    ASSERT_EQ(local.size(), 5u);
    // Fraction minus pivot, scaled by 64 / 64: 0.25 - 0.5 = -0.25 and 0.125 - 0.5 = -0.375. The
    // top point at 0.875 gives 0.375 in the same way.
    EXPECT_EQ(local[0], Vector2(-0.25f, -0.375f));
    EXPECT_EQ(local[3], Vector2(0.0f, 0.375f));
    // The loader ends with this test, so nothing loaded through it stays cached for the next.
    engine::RenderAssets::Clear();
}

TEST(SpriteToolsTest, TheTrimBoxCountsRowsFromTheBottom) {
    struct Case {
        const char* file;
        Rect trim;
    };
    // A box is its left column, its lowest row, its width and its height in pixels. A single
    // visible pixel therefore gives a box of 1 x 1.
    const Case cases[] = {
        {"trim_single.png", {3, 3, 1, 1}},
        // Alpha 2/255 lies below the visibility threshold and 3/255 above it.
        {"trim_box.png", {1, 0, 4, 4}},
        // Nothing visible: the start values stay, a box of negative size (only authoring asks).
        {"trim_clear.png", {3, 2, -2, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto texture = Texture::Load(std::string(TOWN_FIXTURES_DIR) + "/image/" + c.file);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(SpriteTools::FindTrimRect(texture.get()), c.trim);
    }
    EXPECT_EQ(SpriteTools::FindTrimRect(nullptr), Rect());
}

TEST(SpriteToolsTest, AReadableCopyHoldsItsOwnPixels) {
    EXPECT_EQ(SpriteTools::GetReadableCopy(nullptr), nullptr);
    auto source = Blank(3, 2);
    // One pixel is made to differ, so that the comparison below would notice a copy that is merely
    // blank.
    source->EditPixels().At(1, 0)[3] = 255;
    auto copy = SpriteTools::GetReadableCopy(source.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), source.get());
    EXPECT_EQ(copy->Pixels(), source->Pixels());
    copy->EditPixels().At(0, 0)[3] = 255;
    EXPECT_EQ(source->Pixels().At(0, 0)[3], 0) << "the copy shares nothing with its source";
}

}  // namespace
