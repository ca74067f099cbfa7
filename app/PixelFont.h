#pragma once

#include <string_view>

#include "engine/core/Color32.h"
#include "engine/image/Image.h"

// Capital letters, digits and a few signs as 5x7 pixel glyphs, for the short labels of placeholder pictures. Built
// in rather than taken from a system font, so a label has the same pixels on every machine. Small letters are drawn
// as capitals; a character without a glyph is drawn as '?'.
class PixelFont {
public:
    static constexpr int kGlyphWidth = 5;
    static constexpr int kGlyphHeight = 7;

    // The size of the text at the scale (each glyph pixel a square of scale pixels), one blank column between glyphs.
    static int Width(std::string_view text, int scale);
    static int Height(int scale) { return kGlyphHeight * scale; }
    // Draws the text with its top left corner at (x, y); what falls outside the picture is left out.
    static void Draw(engine::Image& image, std::string_view text, int x, int y, int scale, engine::Color32 color);
};
