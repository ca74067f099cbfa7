/*
 * Wraps one SDL_ttf font: the constructor starts the library if needed and opens the file, and the
 * other methods measure or draw with the resulting handle. After a failed open font_ stays null,
 * and the methods then return a fallback value instead of calling the library. Render changes the
 * outline on the shared handle and sets it back, so that later measuring is not affected.
 */
#include "engine/text/FontFace.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

#include "engine/log/Log.h"

namespace engine {

namespace {
TTF_Font* AsFont(void* f) {
    return static_cast<TTF_Font*>(f);
}
}  // namespace

FontFace::FontFace(const std::string& file, int size, bool syntheticBold) : size_(size) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("Text: the font library does not start: ") + TTF_GetError());
        return;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) {
        Log::Error("Text: cannot open the font " + file + ": " + TTF_GetError());
        return;
    }
    // Light hinting keeps glyph shapes the same on every machine, which the golden pictures rely on.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    font_ = font;
}

FontFace::~FontFace() {
    // Once the library has been shut down, the font must not be closed any more.
    if (font_ && TTF_WasInit()) TTF_CloseFont(AsFont(font_));
}

int FontFace::LineSkip() const {
    return font_ ? TTF_FontLineSkip(AsFont(font_)) : size_;
}

int FontFace::Ascent() const {
    return font_ ? TTF_FontAscent(AsFont(font_)) : size_;
}

int FontFace::Height() const {
    return font_ ? TTF_FontHeight(AsFont(font_)) : size_;
}

int FontFace::Measure(std::string_view utf8) const {
    if (!font_ || utf8.empty()) return 0;
    // The library wants a null-terminated string, which a string_view does not promise.
    std::string text(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(AsFont(font_), text.c_str(), &w, &h) != 0) return 0;
    return w;
}

bool FontFace::HasGlyph(char32_t ch) const {
    return font_ && TTF_GlyphIsProvided32(AsFont(font_), static_cast<Uint32>(ch)) != 0;
}

Image FontFace::Render(std::string_view utf8, int outline) {
    if (!font_ || utf8.empty()) return {};
    TTF_Font* font = AsFont(font_);
    TTF_SetFontOutline(font, outline > 0 ? outline : 0);
    std::string text(utf8);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_SetFontOutline(font, 0);
    if (!surface) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return {};
    Image image(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one at a time because the surface's pitch may be larger than width * 4.
        std::memcpy(image.At(0, y), static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine
