#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Numbers as stored and sent text: "." decimal point, "," group separator, never the device's locale.
// Saves, JSON and server fields all go through here so that a profile written on one phone reads on every other.
class InvariantNumber {
public:
    // Significant digits of the general format: enough to be exact for text, short enough to hide float noise.
    static constexpr int kDoubleDigits = 15;
    static constexpr int kSingleDigits = 7;
    // Longest text Append can produce for a float or double, sign and exponent included.
    static constexpr size_t kMaxFloatChars = 32;

    // General format: 15 (double) or 7 (float) significant digits, trailing zeros dropped, exponent form
    // "1E+15" / "1E-05" when the decimal exponent is below -4 or reaches the digit count; "NaN", "Infinity",
    // "-Infinity". Negative zero is written as "0".
    static std::string Format(double value);
    static std::string Format(float value);
    static void Append(std::string& out, double value);
    static void Append(std::string& out, float value);
    // The same text written at `out`, which has room for kMaxFloatChars; answers the end of what was written.
    static char* Write(char* out, double value);
    static char* Write(char* out, float value);

    // Decimal digits with "-" before negatives.
    template <std::integral T>
    requires(!std::same_as<T, bool>) static std::string Format(T value) {
        std::string out;
        Append(out, value);
        return out;
    }
    template <std::integral T>
    requires(!std::same_as<T, bool>) static void Append(std::string& out, T value) {
        char buf[24];
        auto res = std::to_chars(buf, buf + sizeof buf, value);
        out.append(buf, res.ptr);
    }

    // Optional white space, an optional "+" or "-", decimal digits, optional white space; nothing else.
    // None when the text has another form or the number does not fit T.
    template <std::integral T>
    requires(!std::same_as<T, bool>) static std::optional<T> ParseInteger(std::string_view text) {
        bool negative = false;
        uint64_t magnitude = 0;
        if (!ParseIntegerParts(text, negative, magnitude)) return std::nullopt;
        if (negative) {
            if constexpr (std::is_unsigned_v<T>) {
                if (magnitude != 0) return std::nullopt;
                return T{0};
            } else {
                const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<T>::max()) + 1;
                if (magnitude > limit) return std::nullopt;
                if (magnitude == limit) return std::numeric_limits<T>::min();
                return static_cast<T>(-static_cast<T>(magnitude));
            }
        }
        if (magnitude > static_cast<uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(magnitude);
    }

    // Optional white space and sign, digits with "." as decimal point and "," between digits of the integer
    // part, an optional exponent; or "NaN", "Infinity", "-Infinity". None for any other form and for a value
    // beyond the kind's range (a value too small to hold becomes zero).
    static std::optional<double> ParseDouble(std::string_view text);
    static std::optional<float> ParseSingle(std::string_view text);

    // "True" or "False" in any letter case, surrounding white space allowed.
    static std::optional<bool> ParseBool(std::string_view text);

    // The white space that number texts may carry around them: tab, line feed, vertical tab, form feed,
    // carriage return and space.
    static bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static std::string_view Trim(std::string_view text);

private:
    static bool ParseIntegerParts(std::string_view text, bool& negative, uint64_t& magnitude);
};
