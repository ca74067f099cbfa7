#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/image/Image.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/text/FontLibrary.h"

namespace engine {

// Lays out and rasterises a text into a picture: colour markup, size, line spacing, alignment in a box, word
// wrapping, best fit, and outline and shadow effects. Stateless; a text component keeps the picture and asks again
// only when its text or settings change.
class TextRenderer {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    // An outline or a shadow: its colour and its distance in pixels (x to the right, y upwards). An outline uses
    // the larger of the two as its width.
    struct Effect {
        Color32 color{0, 0, 0, 128};
        int x = 1;
        int y = -1;
        bool operator==(const Effect&) const = default;
    };
    struct Settings {
        std::string font{FontLibrary::kDefaultFont};
        int size = 24;
        FontStyle style = FontStyle::Regular;
        Color32 color{255, 255, 255, 255};
        float lineSpacing = 1.0f;
        Alignment alignment = Alignment::UpperLeft;
        bool wrap = true;
        bool richText = true;
        bool bestFit = false;
        int minSize = 10;
        int maxSize = 40;
        std::optional<Effect> outline;
        std::optional<Effect> shadow;
        bool operator==(const Settings&) const = default;
        // Outline and shadow are effects added by code, not authored here.
        static void Describe(ClassBuilder<Settings>& c) {
            c.Field("font", &Settings::font)
                .Field("fontSize", &Settings::size)
                .Field("fontStyle", &Settings::style)
                .Field("color", &Settings::color)
                .Field("lineSpacing", &Settings::lineSpacing)
                .Field("alignment", &Settings::alignment)
                .Field("wrap", &Settings::wrap)
                .Field("richText", &Settings::richText)
                .Field("bestFit", &Settings::bestFit)
                .Field("minSize", &Settings::minSize)
                .Field("maxSize", &Settings::maxSize);
        }
    };
    struct Fragment {
        std::string text;
        Color32 color;
        int x = 0;
    };
    struct Line {
        std::vector<Fragment> fragments;
        int width = 0;
        int y = 0;  // top of the line, from the top of the block
    };
    struct Layout {
        int fontSize = 0;
        int width = 0;   // widest line
        int height = 0;  // whole block
        std::vector<Line> lines;
    };

    // A width or height of 0 leaves that side unbounded (no wrapping without a width).
    static Layout Arrange(std::string_view text, const Settings& settings, int width, int height,
                          FontLibrary& fonts = FontLibrary::Main());
    // The picture: the box's size when given, otherwise just large enough for the text and its effects.
    static Image Render(std::string_view text, const Settings& settings, int width = 0, int height = 0,
                        FontLibrary& fonts = FontLibrary::Main());
};

inline std::optional<int64_t> ReadEnumName(std::type_identity<TextRenderer::Alignment>, std::string_view name) {
    static constexpr std::string_view kNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                  "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                  "LowerLeft",  "LowerCenter",  "LowerRight"};
    for (size_t i = 0; i < std::size(kNames); ++i) {
        if (kNames[i] == name) return static_cast<int64_t>(i);
    }
    return std::nullopt;
}

}  // namespace engine
