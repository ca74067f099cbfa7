/*
 * Asks the font library for a fixed set of glyphs ahead of use, for each font, size and style
 * listed in fontsUsed. Reset rebuilds that list from the text labels below the owner; Start only
 * walks the list as it stands, launching one routine per entry.
 */
#include "gui/text/FontPrecache.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/text/FontLibrary.h"

REGISTER_CLASS(FontPrecache, engine::Behaviour)

const std::u32string& FontPrecache::kPrecacheFontGlyphsString() {
    static const std::u32string glyphs =
        U"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
        U"абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
        U"0123456789!@#$%^&*()-_+=~`[]{}|\\:;\"'<>,.?/ ";
    return glyphs;
}

void FontPrecache::Describe(engine::ClassBuilder<FontPrecache>& c) {
    c.Field("fontsUsed", &FontPrecache::fontsUsed);
}

bool FontPrecache::Comparison(const CacheFont& a, const CacheFont& b) {
    const bool aNone = a.theFont.empty(), bNone = b.theFont.empty();
    // Entries without a font sort before all the others.
    if (aNone != bNone) return aNone;
    return std::tie(a.theFont, a.style, a.size) < std::tie(b.theFont, b.style, b.size);
}

void FontPrecache::Reset() {
    std::vector<CacheFont> fonts;
    for (engine::Text* label : Owner().GetComponentsInChildren<engine::Text>(true)) {
        auto group = std::find_if(fonts.begin(), fonts.end(), [&](const CacheFont& f) { return f == *label; });
        if (group == fonts.end()) {
            const engine::TextRenderer::Settings& s = label->Settings();
            // Inserting may move the vector's storage, so `group` is taken anew from the result.
            group = fonts.insert(fonts.end(), CacheFont{s.font, s.size, static_cast<int>(s.style), {}});
        }
        group->References.emplace_back(label);
    }
    std::stable_sort(fonts.begin(), fonts.end(), Comparison);
    fontsUsed = std::move(fonts);
}

void FontPrecache::Start() {
    StartRoutine(WarmAll());
}

// The loop keeps its place in fontsUsed across the waits, so the list must not be replaced until
// the last entry has started.
engine::Routine FontPrecache::WarmAll() {
    // Each font's routine runs on its own; the next font starts a second later whether or not it is done.
    for (const CacheFont& font : fontsUsed) {
        StartRoutine(PrecacheFontGlyphs(font.theFont, font.size, font.style, kPrecacheFontGlyphsString()));
        co_await engine::Wait::Seconds(1.0f);
    }
}

// The arguments are taken by value because the routine goes on over later frames and must own what
// it reads.
engine::Routine FontPrecache::PrecacheFontGlyphs(std::string font, int size, int style, std::u32string glyphs) {
    for (char32_t glyph : glyphs) {
        engine::FontLibrary::Main().WarmUp(font, size, static_cast<engine::FontStyle>(style), glyph);
        // One glyph per frame spreads the work out.
        co_await engine::Wait::NextFrame();
    }
}
