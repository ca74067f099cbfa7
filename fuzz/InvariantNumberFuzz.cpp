// Numbers in saves and request fields are read from outside text.
#include <cstdint>
#include <string_view>

#include "foundation/InvariantNumber.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto d = InvariantNumber::ParseDouble(text)) {
        // A formatted double reads back as a double.
        if (!InvariantNumber::ParseDouble(InvariantNumber::Format(*d))) __builtin_trap();
    }
    (void)InvariantNumber::ParseSingle(text);
    (void)InvariantNumber::ParseBool(text);
    (void)InvariantNumber::ParseInteger<int64_t>(text);
    (void)InvariantNumber::ParseInteger<uint8_t>(text);
    return 0;
}
