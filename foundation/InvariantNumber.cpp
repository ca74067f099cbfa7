#include "foundation/InvariantNumber.h"

#include <cmath>

namespace {

// Writes a finite, non-zero value in the general format with `digits` significant digits.
template <class F>
void AppendGeneral(std::string& out, F value, int digits) {
    // to_chars in scientific form gives the correctly rounded digits and the exponent after rounding,
    // so 9.999999999999999e14 becomes 1e+15 before the choice between plain and exponent form.
    char buf[InvariantNumber::kMaxFloatChars + 16];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
    const char* p = buf;
    const char* end = res.ptr;
    if (*p == '-') {
        out.push_back('-');
        ++p;
    }
    char mantissa[24];
    int count = 0;
    while (p < end && *p != 'e') {
        if (*p != '.') mantissa[count++] = *p;
        ++p;
    }
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    while (count > 1 && mantissa[count - 1] == '0')
        --count;

    if (exponent > -5 && exponent < digits) {
        if (exponent < 0) {
            out.append("0.");
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out.append(mantissa, static_cast<size_t>(count));
            return;
        }
        const int whole = exponent + 1;
        if (count <= whole) {
            out.append(mantissa, static_cast<size_t>(count));
            out.append(static_cast<size_t>(whole - count), '0');
            return;
        }
        out.append(mantissa, static_cast<size_t>(whole));
        out.push_back('.');
        out.append(mantissa + whole, static_cast<size_t>(count - whole));
        return;
    }
    out.push_back(mantissa[0]);
    if (count > 1) {
        out.push_back('.');
        out.append(mantissa + 1, static_cast<size_t>(count - 1));
    }
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out.push_back('0');
    InvariantNumber::Append(out, magnitude);
}

template <class F>
void AppendFloat(std::string& out, F value, int digits) {
    if (std::isnan(value)) {
        out.append("NaN");
    } else if (std::isinf(value)) {
        out.append(value < 0 ? "-Infinity" : "Infinity");
    } else if (value == 0) {
        out.push_back('0');
    } else {
        AppendGeneral(out, value, digits);
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the float form into `clean` (sign, digits without group separators, point, exponent) so that
// from_chars, which knows neither "+" nor ",", can finish the job. `order` receives the decimal position of
// the first significant digit including the exponent, to tell overflow from underflow; `zero` whether every
// digit was 0.
bool CleanFloatText(std::string_view text, std::string& clean, long& order, bool& zero) {
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') clean.push_back('-');
        ++i;
    }
    int intDigits = 0, fracDigits = 0;
    long leadingIntZeros = 0, leadingFracZeros = 0;
    bool seenSignificant = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            if (c != '0') seenSignificant = true;
            if (!seenSignificant) ++leadingIntZeros;
            clean.push_back(c);
            ++intDigits;
        } else if (c == ',' && intDigits > 0 && i + 1 < n && IsDigit(text[i + 1])) {
            continue;
        } else {
            break;
        }
    }
    if (i < n && text[i] == '.') {
        clean.push_back('.');
        for (++i; i < n && IsDigit(text[i]); ++i) {
            if (text[i] != '0' && !seenSignificant) {
                seenSignificant = true;
                leadingFracZeros = fracDigits;
            }
            clean.push_back(text[i]);
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0) return false;
    long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        clean.push_back('e');
        ++i;
        bool negative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            clean.push_back(text[i]);
            ++i;
        }
        if (i == n || !IsDigit(text[i])) return false;
        for (; i < n && IsDigit(text[i]); ++i) {
            clean.push_back(text[i]);
            if (exponent < 1'000'000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    if (i != n) return false;
    zero = !seenSignificant;
    const long significantIntDigits = intDigits - leadingIntZeros;
    order = (significantIntDigits > 0 ? significantIntDigits : -leadingFracZeros) + exponent;
    return true;
}

template <class F>
std::optional<F> ParseFloat(std::string_view text) {
    text = InvariantNumber::Trim(text);
    if (text == "NaN") return std::numeric_limits<F>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<F>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<F>::infinity();
    std::string clean;
    long order = 0;
    bool zero = false;
    if (!CleanFloatText(text, clean, order, zero)) return std::nullopt;
    F value{};
    auto res = std::from_chars(clean.data(), clean.data() + clean.size(), value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        if (zero || order > 0) return std::nullopt;
        return clean[0] == '-' ? -F{0} : F{0};
    }
    if (res.ec != std::errc() || res.ptr != clean.data() + clean.size()) return std::nullopt;
    if (std::isinf(value)) return std::nullopt;
    return value;
}

}  // namespace

std::string InvariantNumber::Format(double value) {
    std::string out;
    Append(out, value);
    return out;
}

std::string InvariantNumber::Format(float value) {
    std::string out;
    Append(out, value);
    return out;
}

void InvariantNumber::Append(std::string& out, double value) {
    AppendFloat(out, value, kDoubleDigits);
}

void InvariantNumber::Append(std::string& out, float value) {
    AppendFloat(out, value, kSingleDigits);
}

std::string_view InvariantNumber::Trim(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool InvariantNumber::ParseIntegerParts(std::string_view text, bool& negative, uint64_t& magnitude) {
    text = Trim(text);
    negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !IsDigit(text.front())) return false;
    auto res = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

std::optional<double> InvariantNumber::ParseDouble(std::string_view text) {
    return ParseFloat<double>(text);
}

std::optional<float> InvariantNumber::ParseSingle(std::string_view text) {
    return ParseFloat<float>(text);
}

std::optional<bool> InvariantNumber::ParseBool(std::string_view text) {
    text = Trim(text);
    auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != b[i]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase(text, "true")) return true;
    if (equalsIgnoringCase(text, "false")) return false;
    return std::nullopt;
}
