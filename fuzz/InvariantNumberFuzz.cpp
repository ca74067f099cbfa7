// Numbers in saves and request fields are read from outside text, and what the game writes it reads again: a
// number read from any text writes a text that reads back to a number writing the same text (15 significant
// digits for a double; within a millionth for a float's 7), and whole numbers come back exactly.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/InvariantNumber.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

template <class T>
void Stable(const std::optional<T>& value, std::optional<T> (*parse)(std::string_view)) {
    if (!value) return;
    const std::string written = InvariantNumber::Format(*value);
    const std::optional<T> again = parse(written);
    Require(again.has_value());
    if (std::isnan(*value)) {
        Require(std::isnan(*again));
        return;
    }
    if constexpr (std::is_same_v<T, double>) {
        Require(InvariantNumber::Format(*again) == written);
    } else {
        // Seven digits are a little short of a float's precision near some powers of two.
        Require(*again == *value || std::fabs(*again - *value) <= std::fabs(*value) * 1e-6f);
    }
}

template <class T>
void Exact(std::string_view text) {
    const std::optional<T> value = InvariantNumber::ParseInteger<T>(text);
    if (!value) return;
    Require(InvariantNumber::ParseInteger<T>(InvariantNumber::Format(*value)) == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Stable<double>(InvariantNumber::ParseDouble(text), &InvariantNumber::ParseDouble);
    Stable<float>(InvariantNumber::ParseSingle(text), &InvariantNumber::ParseSingle);
    if (auto b = InvariantNumber::ParseBool(text)) Require(InvariantNumber::ParseBool(*b ? "True" : "False") == b);
    Exact<int64_t>(text);
    Exact<uint64_t>(text);
    Exact<int32_t>(text);
    Exact<uint8_t>(text);
    return 0;
}
