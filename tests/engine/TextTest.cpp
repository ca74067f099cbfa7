/*
 * Tests text on its way from markup to pixels: coloured runs, the choice of font face, the
 * breaking into lines and the finished picture. Layout is checked on what TextRenderer::Arrange
 * returns, while colours, alignment and effects are checked by locating or counting pixels in the
 * image from Render. Those pixel checks use thresholds and tolerances, so they do not depend on
 * exact glyph shapes. The last test loads the shipped main scene and then looks for its fonts in
 * the shared FontLibrary::Main().
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextMarkup.h"
#include "engine/text/TextRenderer.h"

using namespace engine;

namespace {

const Color32 kWhite{255, 255, 255, 255};
const Color32 kRed{255, 0, 0, 255};

// Columns that hold any visible pixel: [first, last], or {-1, -1} for an empty picture.
std::pair<int, int> InkColumns(const Image& image) {
    int first = -1, last = -1;
    for (int x = 0; x < image.Width(); ++x) {
        for (int y = 0; y < image.Height(); ++y) {
            // Byte 3 is alpha. Pixels at 64 or below count as empty, so the faint edge of a glyph
            // does not widen the result.
            if (image.At(x, y)[3] > 64) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// The matcher gets a pointer to the four bytes of one pixel. It is a plain function pointer, so a
// lambda passed here must not capture anything.
int CountPixels(const Image& image, bool (*match)(const uint8_t*)) {
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            n += match(image.At(x, y)) ? 1 : 0;
    return n;
}

}  // namespace

TEST(TextMarkupTest, ColourTagsNestAndBadTagsStayAsText) {
    // Six hex digits give an opaque colour and eight carry alpha as well: 00FF0080 ends in 0x80,
    // which is 128. A malformed colour, a stray closing tag and a tag without its bracket stay in
    // the text, a missing closing tag colours up to the end, and empty text gives no runs at all.
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, Color32>> runs;
    } cases[] = {
        {"plain", {{"plain", kWhite}}},
        {"a<color=#FF0000>b</color>c", {{"a", kWhite}, {"b", kRed}, {"c", kWhite}}},
        {"<color=#FF0000>r<color=#00FF0080>g</color>r</color>",
         {{"r", kRed}, {"g", Color32(0, 255, 0, 128)}, {"r", kRed}}},
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kWhite}}},
        {"x</color>y", {{"x</color>y", kWhite}}},
        {"<color=red>open", {{"open", kRed}}},
        {"<color=#FF0000", {{"<color=#FF0000", kWhite}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        auto runs = TextMarkup::Parse(c.text, kWhite);
        // Stops the test on a different count, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].first) << c.text;
            EXPECT_TRUE(runs[i].color == c.runs[i].second) << c.text;
        }
    }
    EXPECT_EQ(TextMarkup::Strip("Gain <color=#FFCC00>50</color> coins"), "Gain 50 coins");
}

TEST(FontLibraryTest, SystemFontComesFromFontconfigAndLanguagesSwapFaces) {
    std::string sans = FontLibrary::FindSystemFont("DejaVu Sans");
    EXPECT_NE(sans.find("DejaVuSans"), std::string::npos) << sans;
    FontLibrary fonts;
    fonts.Define("Main", {"DejaVu Sans", "DejaVu Sans:bold"});
    // The empty second entry leaves this language without a bold face, which the bold check
    // further down relies on.
    fonts.DefineForLanguage("Main", "ru", {"DejaVu Serif", {}});
    FontFace* latin = fonts.Get("Main", 20, FontStyle::Regular);
    ASSERT_NE(latin, nullptr);
    fonts.SetLanguage("ru");
    FontFace* other = fonts.Get("Main", 20, FontStyle::Regular);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(latin, other);
    // Different pointers alone could still be the same typeface, so the widths are compared too.
    // The first face is used here after the language switch, so faces handed out earlier have to
    // stay valid.
    EXPECT_NE(latin->Measure("Town of Springs"), other->Measure("Town of Springs"));
    // Bold without a bold face of its own is drawn bold from the regular one.
    EXPECT_NE(fonts.Get("Main", 20, FontStyle::Bold), other);
    // An unknown font name falls back to the default font.
    EXPECT_NE(fonts.Get("Nope", 20, FontStyle::Regular), nullptr);
    EXPECT_TRUE(fonts.Get("Default", 20, FontStyle::Regular)->HasGlyph(U'\u00e9'));
    fonts.WarmUp("Main", 31, FontStyle::Bold, U'\u0416');
}

TEST(TextRendererTest, WrapsAtSpacesWithinTheWidthAndBreaksOverlongWords) {
    TextRenderer::Settings s;
    s.size = 20;
    const char* text = "Collect the coins from every farm in town";
    // The last two arguments are the width and height of the box.
    auto wrapped = TextRenderer::Arrange(text, s, 200, 0);
    EXPECT_GE(wrapped.lines.size(), 2u);
    for (const auto& line : wrapped.lines)
        EXPECT_LE(line.width, 200);
    s.wrap = false;
    EXPECT_EQ(TextRenderer::Arrange(text, s, 200, 0).lines.size(), 1u);
    s.wrap = true;
    // A single word has no space to wrap at, so it has to be split inside to keep each line within
    // 80.
    auto broken = TextRenderer::Arrange("Supercalifragilisticexpialidocious", s, 80, 0);
    EXPECT_GE(broken.lines.size(), 3u);
    for (const auto& line : broken.lines)
        EXPECT_LE(line.width, 80);
    // A width of 0 sets no limit even with wrapping on, so just the three newlines split the text.
    // The two in a row leave an empty line that still counts and has no fragments.
    auto explicitBreak = TextRenderer::Arrange("one\ntwo\n\nfour", s, 0, 0);
    ASSERT_EQ(explicitBreak.lines.size(), 4u);
    EXPECT_TRUE(explicitBreak.lines[2].fragments.empty());
    EXPECT_GT(explicitBreak.lines[1].y, explicitBreak.lines[0].y);
    s.lineSpacing = 2.0f;
    auto spaced = TextRenderer::Arrange("one\ntwo", s, 0, 0);
    // The y of the second line is one line step from the top, so doubling the spacing doubles it.
    // The tolerance of 1 allows for rounding.
    EXPECT_NEAR(spaced.lines[1].y, 2 * explicitBreak.lines[1].y, 1);
}

TEST(TextRendererTest, AlignmentPlacesTheTextInTheBox) {
    TextRenderer::Settings s;
    s.size = 24;
    s.alignment = TextRenderer::Alignment::MiddleRight;
    auto right = InkColumns(TextRenderer::Render("Shop", s, 300, 60));
    EXPECT_GT(right.first, 200);
    EXPECT_GE(right.second, 290);
    s.alignment = TextRenderer::Alignment::MiddleCenter;
    auto centre = InkColumns(TextRenderer::Render("Shop", s, 300, 60));
    // Compares the empty margins on both sides. Columns run from 0 to 299, so ink in columns 120
    // to 179 leaves 120 on the left and 299 - 179 = 120 on the right.
    EXPECT_NEAR(centre.first, 300 - 1 - centre.second, 4);
    s.alignment = TextRenderer::Alignment::UpperLeft;
    EXPECT_LT(InkColumns(TextRenderer::Render("Shop", s, 300, 60)).first, 5);
}

TEST(TextRendererTest, BestFitChoosesTheLargestSizeThatFits) {
    TextRenderer::Settings s;
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 60;
    auto tight = TextRenderer::Arrange("Daily bonus is waiting for you", s, 220, 50);
    EXPECT_LT(tight.fontSize, 60);
    EXPECT_LE(tight.height, 50);
    // Lays the same text out one size larger with fitting off. It must overflow in height or
    // width, which proves that the size found before was the largest and not merely one that fits.
    s.size = tight.fontSize + 1;
    s.bestFit = false;
    auto bigger = TextRenderer::Arrange("Daily bonus is waiting for you", s, 220, 50);
    EXPECT_TRUE(bigger.height > 50 || bigger.width > 220);
    s.bestFit = true;
    // The box has room for far more, so maxSize is what stops the growth at 60.
    EXPECT_EQ(TextRenderer::Arrange("Hi", s, 1000, 1000).fontSize, 60);
    // Nothing fits: the smallest size is used.
    EXPECT_EQ(TextRenderer::Arrange("Hi", s, 1000, 2).fontSize, 8);
}

TEST(TextRendererTest, MarkupColoursAndEffectsShowInThePicture) {
    TextRenderer::Settings s;
    s.size = 30;
    Image plain = TextRenderer::Render("MM<color=#FF0000>MM</color>", s);
    // Bytes are red, green, blue, alpha. Green tells red from white, since both have high red, and
    // the alpha limit leaves out blended glyph edges.
    auto red = [](const uint8_t* p) { return p[3] > 200 && p[0] > 200 && p[1] < 60; };
    auto white = [](const uint8_t* p) { return p[3] > 200 && p[0] > 200 && p[1] > 200; };
    EXPECT_GT(CountPixels(plain, red), 50);
    EXPECT_GT(CountPixels(plain, white), 50);

    // The shadow is moved 3 across and -3 down or up, and the picture grows by the size of the
    // move, 3 on each axis, whatever its sign.
    s.shadow = TextRenderer::Effect{{0, 0, 0, 255}, 3, -3};
    Image shadowed = TextRenderer::Render("MM", s);
    // Without a box size the picture takes its size from the text, which makes this one the base
    // for the size comparisons.
    Image bare = TextRenderer::Render("MM", TextRenderer::Settings{.size = 30});
    EXPECT_EQ(shadowed.Width(), bare.Width() + 3);
    EXPECT_EQ(shadowed.Height(), bare.Height() + 3);
    auto dark = [](const uint8_t* p) { return p[3] > 200 && p[0] < 40; };
    EXPECT_GT(CountPixels(shadowed, dark), 20);
    s.shadow.reset();
    // An outline goes round both sides, so a distance of 2 adds 2 + 2 = 4 to the width, where the
    // shadow added its offset once.
    s.outline = TextRenderer::Effect{{0, 0, 0, 255}, 2, 2};
    Image outlined = TextRenderer::Render("MM", s);
    EXPECT_EQ(outlined.Width(), bare.Width() + 4);
    EXPECT_GT(CountPixels(outlined, dark), CountPixels(shadowed, dark) / 2);
    // Rendering twice gives the same pixels: pictures are stable for the golden tests.
    EXPECT_TRUE(TextRenderer::Render("MM", s) == outlined);
}

TEST(FontSettingsTest, TheMainSceneDefinesItsFonts) {
    engine::ResourceLoader shipped{TOWN_CONTENT_DIR};
    engine::ResourceScope resources{shipped};
    engine::Runtime runtime;
    engine::SceneLoader loader;
    // Created before the load so that a line logged while the scene loads is caught and fails the
    // check below.
    LogCapture log;
    ASSERT_FALSE(loader.LoadScene("scenes/main.json").empty());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(FontLibrary::Main().Has("Main"));
    EXPECT_NE(FontLibrary::Main().Get("Main", 20, FontStyle::Bold), nullptr);
}
