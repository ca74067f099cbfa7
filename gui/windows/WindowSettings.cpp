/*
 * Turns authored names into WindowSettings bits. ReadEnumName cuts the text at each bar, trims the
 * piece, looks it up in kNames and joins the values; one unknown or empty piece rejects the whole
 * text.
 */
#include "gui/windows/WindowSettings.h"

#include <array>
#include <utility>

namespace {
// Must match the enum in the header by hand: a member missing here cannot be read by name.
constexpr std::array<std::pair<std::string_view, int32_t>, 12> kNames{{
    {"Normal", 0},
    {"ManualCloseOnly", 1},
    {"NoCloseallOnOpen", 2},
    {"HideDarkBack", 4},
    {"UseTransparentBack", 8},
    {"Popup", 7},
    {"AllowZoom", 16},
    {"UseVignetteBack", 32},
    {"HideMainUI", 64},
    {"AllowDrag", 128},
    {"Secondary", 256},
    {"CloseByAnyOpen", 512},
}};

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}
}  // namespace

std::optional<int64_t> ReadEnumName(std::type_identity<WindowSettings>, std::string_view name) {
    int64_t value = 0;
    while (true) {
        const size_t bar = name.find('|');
        const std::string_view part = Trimmed(name.substr(0, bar));
        bool found = false;
        for (const auto& [member, bits] : kNames) {
            if (member == part) {
                // "HideDarkBack | UseVignetteBack" gives 4, then 4|32 = 36; "Popup|HideDarkBack"
                // stays 7, as bit 4 is already in it.
                value |= bits;
                found = true;
                break;
            }
        }
        if (!found) return std::nullopt;
        if (bar == std::string_view::npos) return value;
        name.remove_prefix(bar + 1);
    }
}
