#pragma once

#include <string>

#include "engine/reflect/JsonValue.h"

namespace engine {

// Writes strict standard JSON in the form content files are kept in: four spaces of indent, and any list or
// object whose whole text fits on its line (kLineWidth columns, indent included) written on that one line. The
// same value always gives the same bytes, so a file written back without a change stays as it was.
class JsonWriter {
public:
    static constexpr size_t kLineWidth = 200;
    static constexpr size_t kIndent = 4;

    // The value's text, ending in a line break.
    static std::string Write(const JsonValue& value);
    // The value on one line, without a line break.
    static std::string WriteLine(const JsonValue& value);
    // A text with the quotes and escapes of JSON.
    static std::string Quote(std::string_view text);
};

}  // namespace engine
