/*
 * Expands numbered placeholders in a text with the given arguments. Format walks the text once,
 * copies plain characters, and cuts each item into index, alignment and format text; FormatValue
 * then writes the argument and Format pads the result. The helpers above them parse whole numbers
 * and write fixed, grouped or significant digits. A malformed item fails the whole call, while a
 * format text that does not suit its value falls back to plain text.
 */
#include "gui/text/CompositeFormat.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "foundation/Extensions.h"
#include "foundation/InvariantNumber.h"

namespace {

// The whole text must be a number: "-5" gives -5, while "", "+5", "5x" and a value too large for
// int give none.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Written with to_chars, which never looks at the process locale: a decimal-comma locale changes nothing.
std::string Fixed(double value, int decimals) {
    // The largest doubles have 309 digits before the point, so with 99 decimals they do not fit;
    // to_chars then reports an error and the plain invariant form is returned.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return InvariantNumber::Format(value);
    std::string text(buffer, result.ptr);
    // A negative value that rounds to zero is written without its sign.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

// Commas go in from the right, so the positions still to come do not shift. "-1234567.50" has its
// point at 8 and gets commas at 5 and 2: "-1,234,567.50". The sign is not counted as a digit, so
// "-123.00" gets none.
std::string Grouped(std::string fixed) {
    const size_t start = fixed[0] == '-' ? 1 : 0;
    size_t point = fixed.find('.');
    if (point == std::string::npos) point = fixed.size();
    for (size_t at = point; at > start + 3;) {
        at -= 3;
        fixed.insert(at, ",");
    }
    return fixed;
}

std::string Significant(double value, int digits) {
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    if (result.ec != std::errc()) return InvariantNumber::Format(value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string CompositeFormat::FormatValue(const AnyValue& value, std::string_view format) {
    const std::string plain = Extensions::Cast<std::string>(value, "");
    if (!value.IsNumber() || format.empty()) return plain;
    // Clearing this bit turns a lower-case ASCII letter into its capital, so "f2" and "F2" are the
    // same.
    const char kind = static_cast<char>(format[0] & ~0x20);
    std::optional<int> precision;
    if (format.size() > 1) {
        precision = Number(format.substr(1));
        if (!precision || *precision < 0 || *precision > 99) return plain;
    }
    const double number = Extensions::Cast<double>(value, 0.0);
    switch (kind) {
        case 'D': {
            if (!value.IsInteger()) return plain;
            std::string digits = plain;
            const bool negative = !digits.empty() && digits[0] == '-';
            // Zeros go between the sign and the digits, and the sign does not count towards the
            // width: -5 with "D3" becomes "-005".
            const size_t length = digits.size() - (negative ? 1 : 0);
            const size_t width = static_cast<size_t>(precision.value_or(0));
            if (length < width) digits.insert(negative ? 1 : 0, width - length, '0');
            return digits;
        }
        case 'F':
            return std::isfinite(number) ? Fixed(number, precision.value_or(2)) : plain;
        case 'N':
            return std::isfinite(number) ? Grouped(Fixed(number, precision.value_or(2))) : plain;
        case 'G':
            // "G" and "G0" both give the plain text.
            return precision && *precision > 0 && std::isfinite(number) ? Significant(number, *precision) : plain;
        default:
            return plain;
    }
}

bool CompositeFormat::Format(std::string_view format, const std::vector<AnyValue>& args, std::string& out) {
    std::string text;
    text.reserve(format.size());
    for (size_t at = 0; at < format.size(); ++at) {
        const char c = format[at];
        if (c == '}') {
            if (at + 1 < format.size() && format[at + 1] == '}') {
                text += '}';
                ++at;
                continue;
            }
            // A closing brace that ends no item must be doubled.
            return false;
        }
        if (c != '{') {
            text += c;
            continue;
        }
        if (at + 1 < format.size() && format[at + 1] == '{') {
            text += '{';
            ++at;
            continue;
        }
        // The first closing brace ends the item, so a format text cannot contain one.
        const size_t close = format.find('}', at + 1);
        if (close == std::string_view::npos) return false;
        std::string_view item = format.substr(at + 1, close - at - 1);
        std::string_view spec;
        // The format text is split off before the comma is looked for, so a comma after the colon
        // is never read as an alignment.
        if (size_t colon = item.find(':'); colon != std::string_view::npos) {
            spec = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        // Zero means no padding; an alignment that is present but unreadable becomes none and
        // fails the check below.
        std::optional<int> alignment = 0;
        if (size_t comma = item.find(','); comma != std::string_view::npos) {
            std::string_view width = item.substr(comma + 1);
            while (!width.empty() && width.front() == ' ')
                width.remove_prefix(1);
            while (!width.empty() && width.back() == ' ')
                width.remove_suffix(1);
            alignment = Number(width);
            item = item.substr(0, comma);
        }
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        const std::optional<int> index = Number(item);
        if (!alignment || !index || *index < 0 || static_cast<size_t>(*index) >= args.size() ||
            spec.find('{') != std::string_view::npos)
            return false;
        std::string value = FormatValue(args[static_cast<size_t>(*index)], spec);
        // With 42, "{0,5}" puts three spaces before it and "{0,-5}" three after. A longer value is
        // never cut.
        const size_t width = static_cast<size_t>(std::abs(*alignment));
        if (value.size() < width) {
            if (*alignment > 0) {
                value.insert(0, width - value.size(), ' ');
            } else {
                value.append(width - value.size(), ' ');
            }
        }
        text += value;
        at = close;
    }
    // Assigned only once everything has succeeded, which also lets `format` view the old contents
    // of `out`.
    out = std::move(text);
    return true;
}
