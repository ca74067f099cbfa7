/*
 * Converts loosely typed values to a requested kind, reporting failure through a false result, an
 * empty optional or the caller's default. From holds the rules for a pair of source and target
 * types, picked at compile time; ConvertTo finds the source type by visiting the value's storage,
 * and ConvertOr adds the fallback. The Convert overloads give the header's templates access to
 * these rules, while the run-time Cast switches on the target kind. Enumeration targets go through
 * EnumNumber instead, because their range depends on a table passed at run time.
 */
#include "foundation/ExtensionsCast.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/log/Log.h"
#include "foundation/InvariantNumber.h"

namespace {

// bool and char32_t are integral types in C++, so they are excluded by hand; otherwise they would
// take the plain number branches of From instead of their own rules.
template <class T>
constexpr bool kIsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char32_t>;

template <class T>
constexpr bool kIsFloat = std::is_floating_point_v<T>;

constexpr char32_t kMaxCodePoint = 0x10FFFF;

// Halves go to the even neighbour, whatever the process's rounding mode: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
double RoundHalfEven(double x) {
    const double rounded = std::round(x);
    // std::round takes halves away from zero, so exact halves are handled apart: 2.5 / 2 is 1.25,
    // which rounds to 1 and doubles to 2, while 3.5 / 2 is 1.75, which rounds to 2 and doubles to
    // 4.
    if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
    return rounded;
}

// A float converted to an integer outside the target's range is undefined behaviour, so the range is
// checked on the rounded double before any conversion.
template <class T>
bool FloatToInteger(double x, T& out) {
    if (std::isnan(x)) return false;
    const double r = RoundHalfEven(x);
    constexpr int bits = std::numeric_limits<T>::digits;  // value bits, without the sign
    // The bound is a power of two, which a double holds exactly; the largest int64_t would itself
    // round up to 2^63. Hence the strict comparison at the top. For int8_t the limit is 128: 127.4
    // rounds to 127 and passes, 127.5 rounds to 128 and fails, and -128.5 rounds to -128 and
    // passes.
    const double limit = std::ldexp(1.0, bits);
    const double low = std::is_signed_v<T> ? -limit : 0.0;
    if (!(r >= low && r < limit)) return false;
    out = static_cast<T>(r);
    return true;
}

// Too large for a float becomes an infinity, as the nearest representable value would; converting an
// out-of-range double directly is undefined.
float DoubleToSingle(double x) {
    constexpr double kMax = std::numeric_limits<float>::max();
    // Infinities and NaN skip this branch, since the plain cast below carries them over. The
    // largest floats lie 2^104 apart, so half a step above the maximum is 2^103, the 127 - 24 used
    // here.
    if (std::isfinite(x) && std::fabs(x) > kMax) {
        // Below the halfway point between the largest float and 2^128 the largest float is nearest; the halfway
        // point itself goes to the even neighbour, 2^128, which is infinity.
        const double halfway = kMax + std::ldexp(1.0, 127 - 24);
        const float big =
            std::fabs(x) >= halfway ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::max();
        return x < 0 ? -big : big;
    }
    return static_cast<float>(x);
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // U+20AC, for example, comes out as E2 82 AC: the top four bits go into the lead byte and
        // six bits into each byte after it.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// A text is a character only when it holds exactly one well-formed UTF-8 code point.
bool SingleCodePoint(std::string_view text, char32_t& out) {
    if (text.empty()) return false;
    const auto lead = static_cast<unsigned char>(text[0]);
    // The lead byte fixes the length and supplies the top bits of the code point. A continuation
    // byte in first place, or a lead of 0xF8 and above, matches no pattern and is refused.
    size_t length;
    char32_t c;
    if (lead < 0x80) {
        length = 1, c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07;
    } else {
        return false;
    }
    // Demanding the exact length refuses both truncated sequences and longer texts, and keeps the
    // loop below within the text.
    if (text.size() != length) return false;
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return false;
        c = (c << 6) | (next & 0x3F);
    }
    // Indexed by length, this is the smallest code point that needs that many bytes. It refuses
    // overlong forms: C0 80 decodes to 0, below the 0x80 required of two bytes. Surrogates are
    // refused as well.
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kShortest[length] || c > kMaxCodePoint || (c >= 0xD800 && c <= 0xDFFF)) return false;
    out = c;
    return true;
}

// An enumeration member as a plain number; unsigned 64-bit storage keeps values above the signed range.
bool EnumAsUnsigned(const EnumValue& e) {
    // A member without a table counts as signed.
    return e.info && !e.info->IsSigned() && e.info->Width() >= 8;
}

// On failure `out` is left untouched, because refusals come before any write. The order of the
// branches matters: identical types are settled first, then enumerations, text, booleans and
// characters, so the numeric branches at the end see just plain numbers.
template <class S, class Source>
bool From(const Source& x, S& out) {
    if constexpr (std::is_same_v<Source, std::monostate> || std::is_same_v<Source, std::shared_ptr<RefValue>>) {
        return false;
    } else if constexpr (std::is_same_v<Source, S>) {
        out = x;
        return true;
    } else if constexpr (std::is_same_v<Source, EnumValue>) {
        if constexpr (std::is_same_v<S, std::string>) {
            if (x.info)
                out = x.info->Format(x.value);
            else
                out = InvariantNumber::Format(x.value);
            return true;
        } else if constexpr (kIsInteger<S>) {
            // Handing the number back to From reuses the integer range checks. A stored -1 in an
            // unsigned 64-bit enumeration becomes 18446744073709551615, which fits uint64_t but
            // not int64_t.
            if (EnumAsUnsigned(x)) return From(static_cast<uint64_t>(x.value), out);
            return From(x.value, out);
        } else {
            return false;
        }
    } else if constexpr (std::is_same_v<Source, std::string>) {
        std::optional<S> parsed;
        if constexpr (std::is_same_v<S, bool>) {
            parsed = InvariantNumber::ParseBool(x);
        } else if constexpr (std::is_same_v<S, float>) {
            parsed = InvariantNumber::ParseSingle(x);
        } else if constexpr (std::is_same_v<S, double>) {
            parsed = InvariantNumber::ParseDouble(x);
        } else if constexpr (std::is_same_v<S, char32_t>) {
            // A character target reads the text itself and not a number in it: "7" gives the
            // character 7, whose code is 55, while "65" fails because it holds two characters.
            char32_t c;
            if (SingleCodePoint(x, c)) parsed = c;
        } else {
            parsed = InvariantNumber::ParseInteger<S>(x);
        }
        if (!parsed) return false;
        out = *parsed;
        return true;
    } else if constexpr (std::is_same_v<Source, bool>) {
        if constexpr (std::is_same_v<S, std::string>) {
            out = x ? "True" : "False";
            return true;
        } else if constexpr (std::is_same_v<S, char32_t>) {
            // A boolean becomes 1 or 0 for number targets but is never taken as a character code.
            return false;
        } else {
            out = static_cast<S>(x ? 1 : 0);
            return true;
        }
    } else if constexpr (std::is_same_v<Source, char32_t>) {
        if constexpr (std::is_same_v<S, std::string>) {
            out.clear();
            AppendUtf8(out, x);
            return true;
        } else if constexpr (kIsInteger<S>) {
            // std::in_range does not accept character types, hence the cast to uint32_t. U+20AC is
            // 8364, so it fits int16_t but not uint8_t.
            if (!std::in_range<S>(static_cast<uint32_t>(x))) return false;
            out = static_cast<S>(x);
            return true;
        } else {
            // Characters have no conversion to bool, float or double.
            return false;
        }
    } else if constexpr (std::is_same_v<S, std::string>) {
        out = InvariantNumber::Format(x);
        return true;
    } else if constexpr (std::is_same_v<S, bool>) {
        // No rounding happens first, so 0.5 is true; NaN compares unequal to zero and is true as
        // well.
        out = x != 0;
        return true;
    } else if constexpr (kIsFloat<Source>) {
        if constexpr (std::is_same_v<S, float>) {
            out = DoubleToSingle(x);
            return true;
        } else if constexpr (std::is_same_v<S, double>) {
            out = x;
            return true;
        } else if constexpr (kIsInteger<S>) {
            return FloatToInteger(static_cast<double>(x), out);
        } else {
            return false;
        }
    } else {
        // Sources other than integers must have been dealt with above; a new storage type without
        // a rule of its own stops the build here instead of being converted by accident.
        static_assert(kIsInteger<Source>);
        if constexpr (kIsFloat<S>) {
            out = static_cast<S>(x);
            return true;
        } else if constexpr (std::is_same_v<S, char32_t>) {
            if (!std::in_range<uint32_t>(x) || static_cast<uint32_t>(x) > kMaxCodePoint) return false;
            out = static_cast<char32_t>(x);
            return true;
        } else {
            // std::in_range compares the mathematical values, so -1 is refused for uint32_t
            // instead of wrapping to 4294967295.
            if (!std::in_range<S>(x)) return false;
            out = static_cast<S>(x);
            return true;
        }
    }
}

template <class S>
bool ConvertTo(const AnyValue& value, S& out) {
    return std::visit([&out](const auto& x) { return From(x, out); }, value.storage());
}

// The default is returned as it stands, so on failure the result may be of another kind than S.
template <class S>
AnyValue ConvertOr(const AnyValue& value, const AnyValue& def) {
    S out{};
    if (!ConvertTo(value, out)) return def;
    return AnyValue(std::move(out));
}

}  // namespace

// These two kinds are the ones From refuses for every target. CastNew warns on this test alone, so
// a text that merely fails to parse gives its fallback without a warning.
bool ExtensionsCast::HasStandardConversion(const AnyValue& value) {
    return value.kind() != AnyValue::Kind::None && value.kind() != AnyValue::Kind::Ref;
}

// clang-format off
bool ExtensionsCast::Convert(const AnyValue& value, bool& out) { return ConvertTo(value, out); }
bool ExtensionsCast::Convert(const AnyValue& value, int8_t& out) { return ConvertTo(value, out); }
bool ExtensionsCast::Convert(const AnyValue& value, uint8_t& out) { return ConvertTo(value, out); }
bool ExtensionsCast::Convert(const AnyValue& value, int16_t& out) { return ConvertTo(value, out); }
bool ExtensionsCast::Convert(const AnyValue& value, uint16_t& out) { return ConvertTo(value, out); }
bool ExtensionsCast::Convert(const AnyValue& value, int32_t& out) { return ConvertTo(value, out); }
bool ExtensionsCast::Convert(const AnyValue& value, uint32_t& out) { return ConvertTo(value, out); }
bool ExtensionsCast::Convert(const AnyValue& value, int64_t& out) { return ConvertTo(value, out); }
bool ExtensionsCast::Convert(const AnyValue& value, uint64_t& out) { return ConvertTo(value, out); }
bool ExtensionsCast::Convert(const AnyValue& value, float& out) { return ConvertTo(value, out); }
bool ExtensionsCast::Convert(const AnyValue& value, double& out) { return ConvertTo(value, out); }
bool ExtensionsCast::Convert(const AnyValue& value, char32_t& out) { return ConvertTo(value, out); }
bool ExtensionsCast::Convert(const AnyValue& value, std::string& out) { return ConvertTo(value, out); }
// clang-format on

std::optional<int64_t> ExtensionsCast::EnumNumber(const AnyValue& value, const EnumInfo& info, bool names) {
    using Kind = AnyValue::Kind;
    // Numbers travel as int64_t bit patterns. For such a table a negative number stands for a
    // value above the signed range, which the checks below must tell apart from a true negative.
    const bool unsignedWide = !info.IsSigned() && info.Width() >= 8;
    std::optional<int64_t> number;
    switch (value.kind()) {
        case Kind::Enum: {
            const EnumValue& member = *value.Get<EnumValue>();
            if (member.info == &info) return member.value;
            number = member.value;
            // The source's bits mean a value above the signed range, which a signed or narrower
            // target cannot hold. Without this check 2^64 - 1 would pass on as -1.
            if (EnumAsUnsigned(member) && member.value < 0 && !unsignedWide) return std::nullopt;
            break;
        }
        case Kind::String:
            // The run-time Cast passes false here, so any text, even one made of digits, gives its
            // default.
            if (!names) return std::nullopt;
            return info.Parse(*value.String());
        case Kind::UInt64: {
            const uint64_t u = *value.Get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) && !unsignedWide) return std::nullopt;
            number = static_cast<int64_t>(u);
            break;
        }
        case Kind::Bool:
        case Kind::Char:
        case Kind::SByte:
        case Kind::Byte:
        case Kind::Int16:
        case Kind::UInt16:
        case Kind::Int32:
        case Kind::UInt32:
        case Kind::Int64: {
            int64_t n = 0;
            // The result can be ignored: every kind listed here fits int64_t, with booleans giving
            // 1 or 0 and characters their code.
            ConvertTo(value, n);
            number = n;
            break;
        }
        // Floating-point values end here too, so 3.0 is not taken for an enumeration member even
        // though From would turn it into an integer.
        default:
            return std::nullopt;
    }
    if (!info.Fits(*number)) return std::nullopt;
    return number;
}

AnyValue ExtensionsCast::Cast(const AnyValue& value, AnyValue::Type target, const AnyValue& def) {
    using Kind = AnyValue::Kind;
    if (value.IsNone()) return def;
    switch (target.kind) {
        case Kind::None:
            return def;
        case Kind::Bool:
            return ConvertOr<bool>(value, def);
        case Kind::SByte:
            return ConvertOr<int8_t>(value, def);
        case Kind::Byte:
            return ConvertOr<uint8_t>(value, def);
        case Kind::Int16:
            return ConvertOr<int16_t>(value, def);
        case Kind::UInt16:
            return ConvertOr<uint16_t>(value, def);
        case Kind::Int32:
            return ConvertOr<int32_t>(value, def);
        case Kind::UInt32:
            return ConvertOr<uint32_t>(value, def);
        case Kind::Int64:
            return ConvertOr<int64_t>(value, def);
        case Kind::UInt64:
            return ConvertOr<uint64_t>(value, def);
        case Kind::Single:
            return ConvertOr<float>(value, def);
        case Kind::Double:
            return ConvertOr<double>(value, def);
        case Kind::Char:
            return ConvertOr<char32_t>(value, def);
        case Kind::String:
            return ConvertOr<std::string>(value, def);
        case Kind::Enum: {
            if (!target.enumInfo) return def;
            auto number = EnumNumber(value, *target.enumInfo, false);
            // The result carries the target's table, even when the number came from a member of
            // another enumeration.
            return number ? AnyValue(EnumValue{target.enumInfo, *number}) : def;
        }
        case Kind::Ref:
            return value.kind() == Kind::Ref ? value : def;
    }
    // Reached only when the kind holds a value that has no case above.
    return def;
}

void ExtensionsCast::WarnUnconvertible(const AnyValue& value, std::string_view target) {
    std::string text = "Unable to convert from";
    text += value.KindName();
    text += " to ";
    text += target;
    engine::Log::Warning(text);
}
