#pragma once
// The bytes a fuzz target of a profile part is handed, read as the JSON text a save holds under the part's key.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/JsonObject.h"

// Nothing when the bytes are no JSON at all; otherwise what the reader made of them, which may be none.
inline std::optional<JsonObjectPtr> ReadSavedPart(const uint8_t* data, size_t size) {
    try {
        return JsonObject::FromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Ends the run when a text that was written reads back to another text, showing both.
inline void RequireSameText(const std::string& written, const std::string& again) {
    if (written == again) return;
    std::fprintf(stderr, "round trip changed the text:\n  written: %s\n  again:   %s\n", written.c_str(),
                 again.c_str());
    std::abort();
}
