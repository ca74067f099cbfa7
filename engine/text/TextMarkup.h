#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color32.h"

namespace engine {

// Colour markup in texts: <color=#RRGGBB>...</color> (also #RRGGBBAA and a few colour names), nestable. A tag that
// does not parse, or a closing tag without an opening one, stays in the text as written.
class TextMarkup {
public:
    struct Run {
        std::string text;
        Color32 color;
    };

    static std::vector<Run> Parse(std::string_view text, Color32 base);
    // The text with the markup taken out.
    static std::string Strip(std::string_view text);
    // "#RRGGBB", "#RRGGBBAA" or a colour name; none when it is neither.
    static std::optional<Color32> ParseColor(std::string_view value);
};

}  // namespace engine
