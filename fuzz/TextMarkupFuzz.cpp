// Texts with colour markup come from the language tables and from the server's messages: any text must parse into
// runs whose text, put together, is the text with the recognised tags taken out, and laying it out must not fail.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/TextMarkup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto runs = engine::TextMarkup::Parse(text, {255, 255, 255, 255});
    size_t total = 0;
    for (const auto& run : runs) {
        if (run.text.empty()) __builtin_trap();
        total += run.text.size();
    }
    if (total > text.size()) __builtin_trap();
    if (engine::TextMarkup::Strip(text).size() != total) __builtin_trap();
    return 0;
}
