// Save slots in the preference store are Base64 texts from outside the program: any text must decode or be
// refused with a FormatError, and what decodes must encode back to the standard form.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (auto decode : {&Base64::Decode, &Base64::DecodeLenient}) {
        try {
            const std::vector<uint8_t> bytes = decode(text);
            // Decoding the standard encoding of the result gives the result again.
            if (Base64::Decode(Base64::Encode(bytes)) != bytes) __builtin_trap();
        } catch (const Base64::FormatError&) {
        }
    }
    const std::string encoded = Base64::Encode({data, size});
    if (Base64::Decode(encoded) != std::vector<uint8_t>(data, data + size)) __builtin_trap();
    return 0;
}
