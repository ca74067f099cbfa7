/*
 * Formats in a single pass: a stack holds the brackets open so far, two flags tell whether the
 * current character is in quotes, and line breaks and spaces are added only outside them. This
 * state stays in the formatter after a run, so prettyPrint makes a new one for each text.
 */
#include "foundation/JsonFormatter.h"

#include "foundation/MiniJson.h"

std::optional<std::string> JsonFormatter::prettyPrint(std::string_view input) {
    return JsonFormatter().print(input);
}

void JsonFormatter::BreakLine(std::string& output) const {
    output.push_back(newLine);
    for (size_t i = 0; i < context.size(); ++i)
        output.append(indent);
}

std::optional<std::string> JsonFormatter::print(std::string_view input) {
    std::string output;
    output.reserve(input.size() * 2);
    for (const char c : input) {
        const bool escaped = prevChar == '\\';
        prevChar = c;
        if (c == '"' && !inSingleString && !escaped) {
            inDoubleString = !inDoubleString;
            output.push_back(c);
            continue;
        }
        // Each kind of quote is ignored inside the other, so the apostrophe in "it's" does not
        // open a text.
        if (c == '\'' && !inDoubleString && !escaped) {
            inSingleString = !inSingleString;
            output.push_back(c);
            continue;
        }
        if (inDoubleString || inSingleString) {
            output.push_back(c);
            continue;
        }
        switch (c) {
            case '{':
            case '[':
                // Without a bound, each level would add its whole indentation to every line below it.
                if (context.size() >= static_cast<size_t>(MiniJson::kMaxDepth)) return std::nullopt;
                output.push_back(c);
                // BreakLine indents by the size of the stack, so the push comes first and the
                // content lands one level deeper. An empty {} takes three lines, the middle one
                // holding only indentation.
                context.push_back(c == '{' ? JsonContextType::Object : JsonContextType::Array);
                BreakLine(output);
                break;
            case '}':
            case ']':
                if (context.empty()) return std::nullopt;
                // Popped before the break, so that the closing bracket lines up with the line that
                // opened it.
                context.pop_back();
                BreakLine(output);
                output.push_back(c);
                break;
            case ',':
                if (context.empty()) return std::nullopt;
                output.push_back(c);
                // Object members get a line each, while array elements stay on one: [1,2] keeps
                // "1, 2" together.
                if (context.back() == JsonContextType::Object)
                    BreakLine(output);
                else
                    output.push_back(space);
                break;
            case ':':
                output.push_back(c);
                output.push_back(space);
                break;
            case ' ':
                break;
            default:
                output.push_back(c);
                break;
        }
    }
    // Brackets still open here are accepted, so a text that was cut short can be shown too.
    return output;
}
