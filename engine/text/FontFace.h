#pragma once

#include <string>
#include <string_view>

#include "engine/image/Image.h"

namespace engine {

// One font file opened at one pixel size and style: measures and rasterises UTF-8 runs. Made and kept by the
// FontLibrary; the game never opens one itself.
class FontFace {
public:
    FontFace(const std::string& file, int size, bool syntheticBold);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool Valid() const { return font_ != nullptr; }
    int Size() const { return size_; }
    int LineSkip() const;
    int Ascent() const;
    int Height() const;
    // Width in pixels of the run as it would be drawn (0 for an empty run).
    int Measure(std::string_view utf8) const;
    bool HasGlyph(char32_t ch) const;
    // The run as white pixels whose alpha is the glyph coverage, widened by the outline in pixels on every side.
    Image Render(std::string_view utf8, int outline = 0);

private:
    void* font_ = nullptr;  // TTF_Font
    int size_;
};

}  // namespace engine
