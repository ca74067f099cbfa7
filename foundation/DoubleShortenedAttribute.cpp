#include "foundation/DoubleShortenedAttribute.h"

#include <charconv>
#include <cmath>

#include "engine/device/DeviceFacts.h"

namespace {

struct SuffixTable {
    char text[100][3] = {};
};

// After each name the second letter runs a to z; then the first letter moves on: none (the second letter twice),
// then A, B, C.
constexpr SuffixTable BuildSuffixes() {
    SuffixTable table;
    const char* fixed[] = {"", "K", "M", "B", "T"};
    for (int i = 0; i < 5; ++i)
        for (int c = 0; fixed[i][c]; ++c)
            table.text[i][c] = fixed[i][c];
    char first = 'a';
    char second = 'a';
    for (int i = 5; i < 100; ++i) {
        table.text[i][0] = first == 'a' ? second : first;
        table.text[i][1] = second;
        if (second == 'z') {
            second = 'a';
            first = first == 'a' ? 'A' : static_cast<char>(first + 1);
        } else {
            ++second;
        }
    }
    return table;
}

constexpr SuffixTable kSuffixes = BuildSuffixes();

constexpr std::array<std::string_view, 100> BuildNames() {
    std::array<std::string_view, 100> names{};
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = std::string_view(kSuffixes.text[i]);
    return names;
}

// At most three significant digits, no trailing zeros, an exponent only from a thousand on.
void AppendGeneral3(std::string& out, double value, std::string_view decimalSeparator) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 3);
    for (const char* c = buffer; c != result.ptr; ++c) {
        if (*c == '.') {
            out += decimalSeparator;
        } else {
            out += *c == 'e' ? 'E' : *c;
        }
    }
}

}  // namespace

constinit const std::array<std::string_view, 100> DoubleShortenedAttribute::numberNames = BuildNames();

std::string DoubleShortenedAttribute::ShortenNumber(double _count) {
    // Not a number counts as nothing, like an amount below one.
    if (!(_count >= 1.0)) return "0";
    // Infinity lies beyond every group, and its logarithm would not fit an integer.
    if (std::isinf(_count)) return "???";
    const double n = std::floor(_count);
    const int e = static_cast<int>(std::log10(n));
    std::string out;
    if (e < 3) {
        char buffer[8];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int>(n));
        out.assign(buffer, result.ptr);
        return out;
    }
    const int g = e / 3;
    double v = n / std::pow(10.0, 3 * g);
    // Truncated, not rounded, and in double precision: 1150 shows as 1.14K. Content and players are used to it.
    switch (e % 3) {
        case 0:
            v = std::trunc(v * 100.0) / 100.0;
            break;
        case 1:
            v = std::trunc(v * 10.0) / 10.0;
            break;
        default:
            v = std::trunc(v);
            break;
    }
    AppendGeneral3(out, v, engine::Device::Facts().Numbers().decimalSeparator);
    out += g < numberNamesFirstDynamic ? numberNames[g] : std::string_view("???");
    return out;
}
