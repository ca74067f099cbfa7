/*
 * Splits marked-up text into runs of one colour each. Parse walks the bytes once with a stack of
 * colours whose top is the current one, and Append collects the pieces between tags; Strip reuses
 * Parse and keeps only the text. Scanning bytes works for UTF-8, as '<' does not occur inside a
 * longer sequence.
 */
#include "engine/text/TextMarkup.h"

namespace engine {

namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Joins text onto the last run when the colour is the same, so neighbouring runs differ in colour
// and none is empty.
void Append(std::vector<TextMarkup::Run>& runs, std::string_view text, Color32 color) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text += text;
        return;
    }
    runs.push_back({std::string(text), color});
}

}  // namespace

std::optional<Color32> TextMarkup::ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '"' && value.back() == '"' && value.size() >= 2) {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value[0] == '#' && (value.size() == 7 || value.size() == 9)) {
        uint8_t channels[4] = {0, 0, 0, 255};
        // Each pass reads two digits: "#FF8000" fills 255, 128, 0 and leaves the preset alpha of
        // 255.
        for (size_t i = 1, c = 0; i < value.size(); i += 2, ++c) {
            int hi = HexDigit(value[i]), lo = HexDigit(value[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            channels[c] = static_cast<uint8_t>(hi * 16 + lo);
        }
        return Color32(channels[0], channels[1], channels[2], channels[3]);
    }
    struct Named {
        std::string_view name;
        Color32 color;
    };
    static constexpr Named kNames[] = {
        {"white", {255, 255, 255, 255}}, {"black", {0, 0, 0, 255}},      {"red", {255, 0, 0, 255}},
        {"green", {0, 128, 0, 255}},     {"blue", {0, 0, 255, 255}},     {"yellow", {255, 255, 0, 255}},
        {"orange", {255, 165, 0, 255}},  {"grey", {128, 128, 128, 255}}, {"gray", {128, 128, 128, 255}}};
    for (const Named& n : kNames) {
        if (n.name == value) return n.color;
    }
    return std::nullopt;
}

std::vector<TextMarkup::Run> TextMarkup::Parse(std::string_view text, Color32 base) {
    std::vector<Run> runs;
    // The base colour stays at the bottom, so back() is valid, and a closing tag needs more than
    // one entry.
    std::vector<Color32> stack{base};
    size_t start = 0;  // beginning of the plain text not yet appended
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        if (text.substr(i, kOpen.size()) == kOpen) {
            size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                auto color = ParseColor(text.substr(i + kOpen.size(), end - i - kOpen.size()));
                // If the colour does not parse, start is left alone and the tag goes out with the
                // surrounding plain text.
                if (color) {
                    Append(runs, text.substr(start, i - start), stack.back());
                    stack.push_back(*color);
                    i = start = end + 1;
                    continue;
                }
            }
        } else if (text.substr(i, kClose.size()) == kClose && stack.size() > 1) {
            Append(runs, text.substr(start, i - start), stack.back());
            stack.pop_back();
            i = start = i + kClose.size();
            continue;
        }
        ++i;
    }
    // "a<color=red>b" ends here with "b" still in red: an unclosed tag colours the text to its
    // end.
    Append(runs, text.substr(start), stack.back());
    return runs;
}

std::string TextMarkup::Strip(std::string_view text) {
    std::string out;
    for (const Run& r : Parse(text, {}))
        out += r.text;
    return out;
}

}  // namespace engine
