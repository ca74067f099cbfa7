#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"

// Warms the glyph caches of the fonts a scene uses, so that the first display of a text does not stall a
// frame: from its start, one font more every second, each font one character a frame, side by side.
class FontPrecache : public engine::Behaviour {
public:
    // The letters of the Latin and Russian alphabets, the digits and the signs on a keyboard, with a space.
    static const std::u32string& kPrecacheFontGlyphsString();

    // One font at one size and style that labels of the scene use.
    struct CacheFont {
        std::string theFont;  // the font's name in the font library; empty for a label without a font
        int size = 0;
        int style = 0;
        bool operator==(const CacheFont& other) const {
            return this == &other || (theFont == other.theFont && size == other.size && style == other.style);
        }
        static void Describe(engine::ClassBuilder<CacheFont>& c) {
            c.Field("theFont", &CacheFont::theFont).Field("size", &CacheFont::size).Field("style", &CacheFont::style);
        }
    };

    std::vector<CacheFont> fontsUsed;

    // The order of fontsUsed: no font first, then by font name, style and size.
    static bool Comparison(const CacheFont& a, const CacheFont& b);

    static void Describe(engine::ClassBuilder<FontPrecache>& c);

protected:
    void Start() override;

private:
    engine::Routine WarmAll();
    static engine::Routine PrecacheFontGlyphs(std::string font, int size, int style, std::u32string glyphs);
};
