// Saves, server replies and authored data reach typed values through Cast: any text must convert to every
// target kind or give the default, and a value read from text must write to text that reads back the same.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "foundation/Extensions.h"
#include "foundation/ExtensionsProducers.h"
#include "player/ServerModeName.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

// Two different defaults tell a conversion that failed from one that gave the default's value.
template <class T>
bool Read(const AnyValue& text, T low, T high, T& out) {
    const T a = Extensions::Cast<T>(text, low);
    const T b = Extensions::Cast<T>(text, high);
    if (!(a == b)) return false;
    out = a;
    return true;
}

template <class T>
std::string Written(T value) {
    return Extensions::Cast<std::string>(AnyValue(value), "?");
}

// Whole numbers, booleans and enumerations come back exactly.
template <class T>
void Exact(const AnyValue& text, T low, T high) {
    T value{};
    if (!Read(text, low, high, value)) return;
    const std::string written = Written(value);
    T again{};
    Require(Read(AnyValue(written), low, high, again));
    Require(again == value);
}

// Text holds 15 (double) or 7 (float) significant digits: the text written reads back to a value that writes
// the same text.
template <class T>
void Rounded(const AnyValue& text) {
    T value{};
    if (!Read(text, T(-1.5), T(2.5), value)) return;
    const std::string written = Written(value);
    T again{};
    Require(Read(AnyValue(written), T(-1.5), T(2.5), again));
    if (std::isnan(value)) {
        Require(std::isnan(again));
        return;
    }
    if constexpr (std::is_same_v<T, double>) {
        Require(Written(again) == written);
    } else {
        Require(again == value || std::fabs(again - value) <= std::fabs(value) * 1e-6f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    quiet.Clear();
    const AnyValue text(std::string_view(reinterpret_cast<const char*>(data), size));
    Exact<int8_t>(text, -1, 2);
    Exact<uint8_t>(text, 1, 2);
    Exact<int16_t>(text, -1, 2);
    Exact<uint16_t>(text, 1, 2);
    Exact<int32_t>(text, -1, 2);
    Exact<uint32_t>(text, 1, 2);
    Exact<int64_t>(text, -1, 2);
    Exact<uint64_t>(text, 1, 2);
    Exact<bool>(text, false, true);
    Exact<char32_t>(text, U'a', U'b');
    Exact<ServerModeName>(text, static_cast<ServerModeName>(-7), static_cast<ServerModeName>(-8));
    using Producers = ExtensionsProducers::ProducerType;
    Exact<Producers>(text, static_cast<Producers>(-7), static_cast<Producers>(-8));
    Rounded<double>(text);
    Rounded<float>(text);
    // Text to text is the text itself.
    Require(Extensions::Cast<std::string>(text, "?") == *text.String());
    // The kinds given at run time take the same road.
    for (AnyValue::Kind kind : {AnyValue::Kind::Int32, AnyValue::Kind::Double, AnyValue::Kind::Bool,
                                AnyValue::Kind::Char, AnyValue::Kind::UInt64, AnyValue::Kind::Single})
        (void)Extensions::Cast(text, AnyValue::Type{kind, nullptr}, AnyValue());
    (void)Extensions::Cast(text, AnyValue::Type{AnyValue::Kind::Enum, &EnumInfo::Of<ServerModeName>()}, AnyValue());
    return 0;
}
