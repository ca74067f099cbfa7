#include "foundation/InvariantNumber.h"

#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

// Writes into a buffer known to be large enough: number texts are short and bounded.
class Cursor {
public:
    explicit Cursor(char* at) : at_(at) {}
    char* End() const { return at_; }
    void push_back(char c) { *at_++ = c; }
    void append(const char* text, size_t count) {
        std::memcpy(at_, text, count);
        at_ += count;
    }
    void append(size_t count, char c) {
        std::memset(at_, c, count);
        at_ += count;
    }
    void append(std::string_view text) { append(text.data(), text.size()); }
    void Integer(int value) { at_ = std::to_chars(at_, at_ + 12, value).ptr; }

private:
    char* at_;
};

// Writes the significant digits (no trailing zeros) and decimal exponent of a finite, non-zero value in the
// general format.
void AppendDigits(Cursor& out, const char* mantissa, int count, int exponent, int digits) {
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
    out.Integer(magnitude);
}

// Splits to_chars' scientific text (after any sign) into its digits and exponent; trailing zeros are dropped.
int SplitScientific(const char* p, const char* end, char* mantissa, int& exponent) {
    int count = 0;
    while (p < end && *p != 'e') {
        if (*p != '.') mantissa[count++] = *p;
        ++p;
    }
    // "e+05", "e-123": a sign and two or three digits.
    bool negative = false;
    exponent = 0;
    if (p < end) {
        ++p;
        negative = *p == '-';
        for (++p; p < end; ++p)
            exponent = exponent * 10 + (*p - '0');
    }
    if (negative) exponent = -exponent;
    while (count > 1 && mantissa[count - 1] == '0')
        --count;
    return count;
}

// 10 to the power, for the powers the fast double writing meets.
double PowerOfTen(int power) {
    static const auto table = [] {
        std::array<double, 2 * 310 + 1> powers{};
        for (int i = 0; i < static_cast<int>(powers.size()); ++i)
            powers[static_cast<size_t>(i)] = std::pow(10.0, i - 310);
        return powers;
    }();
    return table[static_cast<size_t>(power + 310)];
}

// The 15 correctly rounded digits of a positive double from 1e-8 to 1e15, by scaling it with an exact power of ten
// to a number from 1e14 to 1e15 and rounding that to a whole number. The one rounding of the product leaves it
// within half a unit of its last place (at most 1/16) of the exact one, so the answer is sure unless the product
// lies that near a half or near either end of the range; then it is false and the digits are found another way.
bool ScaledDigits(double magnitude, char* mantissa, int& count, int& exponent) {
    static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr double kDoubt = 0.07;
    if (!(magnitude >= 1e-8 && magnitude < 1e15)) return false;
    int binaryExponent = 0;
    std::frexp(magnitude, &binaryExponent);
    // log10(2) times the binary exponent: the decimal exponent or one below it.
    int power = 14 - static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398120));
    if (power < 0 || power > 22) return false;
    double scaled = magnitude * kExact[power];
    if (scaled >= 1e15) {
        if (--power < 0) return false;
        scaled = magnitude * kExact[power];
    } else if (scaled < 1e14) {
        if (++power > 22) return false;
        scaled = magnitude * kExact[power];
    }
    if (scaled < 1e14 + kDoubt || scaled >= 1e15 - kDoubt) return false;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // The product is off by at most half a unit in its own last place, from 1/128 to 1/16 over the range.
    const double halfUnit = (std::nextafter(scaled, 2e15) - scaled) * 0.5;
    if (std::fabs(fraction - 0.5) <= halfUnit * 1.01 + 1e-9) return false;
    const uint64_t digits = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    const auto end = std::to_chars(mantissa, mantissa + 20, digits).ptr;
    count = static_cast<int>(end - mantissa);
    exponent = count - 1 - power;
    while (count > 1 && mantissa[count - 1] == '0')
        --count;
    return true;
}

// The 15 correctly rounded digits of a double, from its shortest exact digits when that is sure to give them.
// The shortest digits S lie within half a unit in the last binary place of the value, which is far less than
// half a unit of the 15th digit: S of up to 15 digits are the 15-digit rounding itself, and longer S round to
// it unless the digits cut off come so close to a half that the value itself may lie on the other side of it.
// Then (and only then) the exact rounding is asked for.
bool ShortDoubleDigits(double value, char* mantissa, int& count, int& exponent) {
    // Subnormal values have fewer binary digits than that, and at the ends of the range the estimate below
    // would itself leave the range.
    const double magnitude = std::fabs(value);
    if (magnitude < 1e-290 || magnitude > 1e290) return false;
    // Most doubles of a save have a decimal or two ("12.25"): when the value times a small power of ten comes out
    // as a whole number of at most 15 digits, that number is within half a binary unit of the value, so by the
    // same argument it is the 15-digit rounding, and its digits are had without the shortest search.
    static constexpr double kScale[] = {1.0, 10.0, 100.0};
    for (int decimals = 0; decimals < 3; ++decimals) {
        const double scaled = magnitude * kScale[decimals];
        if (scaled >= 1e15) break;
        if (scaled != std::floor(scaled)) continue;
        char whole[24];
        const auto end = std::to_chars(whole, whole + sizeof whole, static_cast<uint64_t>(scaled)).ptr;
        count = static_cast<int>(end - whole);
        exponent = count - 1 - decimals;
        std::memcpy(mantissa, whole, static_cast<size_t>(count));
        while (count > 1 && mantissa[count - 1] == '0')
            --count;
        return true;
    }
    if (ScaledDigits(magnitude, mantissa, count, exponent)) return true;
    char buf[InvariantNumber::kMaxFloatChars];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const char* p = buf[0] == '-' ? buf + 1 : buf;
    count = SplitScientific(p, res.ptr, mantissa, exponent);
    constexpr int kDigits = InvariantNumber::kDoubleDigits;
    if (count <= kDigits) return true;
    // The cut-off digits as a fraction of a unit of the 15th digit.
    double cut = 0.0, scale = 0.1;
    for (int i = kDigits; i < count; ++i, scale *= 0.1)
        cut += (mantissa[i] - '0') * scale;
    // Half a binary unit of the value is at most 0.111 units of the 15th digit; only closer to a half is it
    // worked out for this value, with room for the error of the estimate.
    const double offHalf = std::fabs(cut - 0.5);
    if (offHalf <= 0.12) {
        int binaryExponent = 0;
        std::frexp(value, &binaryExponent);
        const double halfUnit = std::ldexp(1.0, binaryExponent - 54) / PowerOfTen(exponent - (kDigits - 1));
        if (offHalf <= halfUnit * 1.5 + 1e-9) return false;
    }
    count = kDigits;
    if (cut > 0.5) {
        int i = count - 1;
        while (i >= 0 && mantissa[i] == '9')
            mantissa[i--] = '0';
        if (i < 0) {
            mantissa[0] = '1';
            count = 1;
            ++exponent;
            return true;
        }
        ++mantissa[i];
    }
    while (count > 1 && mantissa[count - 1] == '0')
        --count;
    return true;
}

// Writes a finite, non-zero value in the general format with `digits` significant digits.
template <class F>
void AppendGeneral(Cursor& out, F value, int digits) {
    if (value < 0) out.push_back('-');
    char mantissa[24];
    int count = 0;
    int exponent = 0;
    if constexpr (std::is_same_v<F, double>) {
        if (ShortDoubleDigits(value, mantissa, count, exponent)) {
            AppendDigits(out, mantissa, count, exponent, digits);
            return;
        }
    } else {
        // A whole float below 10^7 (a town's positions, mostly) is exact in its seven digits and written
        // without a point or an exponent: its integer's digits are the text.
        const F magnitude = std::fabs(value);
        if (magnitude < F(1e7) && magnitude == std::trunc(magnitude)) {
            out.Integer(static_cast<int>(magnitude));
            return;
        }
    }
    // to_chars in scientific form gives the correctly rounded digits and the exponent after rounding,
    // so 9.999999999999999e14 becomes 1e+15 before the choice between plain and exponent form.
    char buf[InvariantNumber::kMaxFloatChars + 16];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
    const char* p = buf[0] == '-' ? buf + 1 : buf;
    count = SplitScientific(p, res.ptr, mantissa, exponent);
    AppendDigits(out, mantissa, count, exponent, digits);
}

template <class F>
void AppendFloat(Cursor& out, F value, int digits) {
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
    char text[kMaxFloatChars];
    out.append(text, static_cast<size_t>(Write(text, value) - text));
}

void InvariantNumber::Append(std::string& out, float value) {
    char text[kMaxFloatChars];
    out.append(text, static_cast<size_t>(Write(text, value) - text));
}

char* InvariantNumber::Write(char* out, float value) {
    Cursor cursor(out);
    AppendFloat(cursor, value, kSingleDigits);
    return cursor.End();
}

char* InvariantNumber::Write(char* out, double value) {
    Cursor cursor(out);
    AppendFloat(cursor, value, kDoubleDigits);
    return cursor.End();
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
