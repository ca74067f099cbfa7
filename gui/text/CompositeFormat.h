#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/AnyValue.h"

// The composite format of world texts: "{index}", an optional ",alignment" (a width; negative pads on the
// right), an optional ":format", and "{{" / "}}" for the braces themselves. Numbers are written in the invariant
// form whatever the process locale. The format texts D, F, N and G (either case) take an optional precision:
// D pads whole numbers with zeros, F fixes the decimals (2 by default), N does the same with "," between groups
// of thousands, G writes the plain form (with a precision, that many significant digits). Any other format text
// writes the value's plain text.
class CompositeFormat {
public:
    // False, and `out` unchanged, when the format is malformed: an unmatched brace, an index that is no number
    // or lies beyond the arguments, a bad alignment.
    static bool Format(std::string_view format, const std::vector<AnyValue>& args, std::string& out);
    // One value with one format text.
    static std::string FormatValue(const AnyValue& value, std::string_view format);
};
