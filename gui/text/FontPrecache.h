#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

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
        std::vector<engine::Ref<engine::Text>> References;  // the labels drawn with it

        bool operator==(const CacheFont& other) const {
            return this == &other || (theFont == other.theFont && size == other.size && style == other.style);
        }
        bool operator==(const engine::Text& label) const {
            const engine::TextRenderer::Settings& s = label.Settings();
            return theFont == s.font && size == s.size && style == static_cast<int>(s.style);
        }
        static void Describe(engine::ClassBuilder<CacheFont>& c) {
            c.Field("theFont", &CacheFont::theFont)
                .Field("size", &CacheFont::size)
                .Field("style", &CacheFont::style)
                .Field("References", &CacheFont::References);
        }
    };

    std::vector<CacheFont> fontsUsed;

    // The order of fontsUsed: no font first, then by font name, style and size.
    static bool Comparison(const CacheFont& a, const CacheFont& b);
    // For the authoring tool: every label below the object, inactive ones included, grouped by font, size and
    // style into fontsUsed, in Comparison's order.
    void Reset();

    static void Describe(engine::ClassBuilder<FontPrecache>& c);

protected:
    void Start() override;

private:
    engine::Routine WarmAll();
    static engine::Routine PrecacheFontGlyphs(std::string font, int size, int style, std::u32string glyphs);
};
