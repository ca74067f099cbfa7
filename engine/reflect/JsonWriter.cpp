/*
 * Turns a JsonValue into text, either on one line or laid out over several. Write goes through
 * Block, which first asks Line for the one-line form and keeps it if it fits the width; otherwise
 * it opens the container and decides anew for each child. WriteLine uses Line alone. Both pass
 * text and member names through Quote, so escaping is the same in either layout.
 */
#include "engine/reflect/JsonWriter.h"

namespace engine {

namespace {

// Appends to `out` and recurses without regard to width; Block measures the result afterwards.
void Line(const JsonValue& value, std::string& out) {
    switch (value.GetKind()) {
        case JsonValue::Kind::Null:
            out += "null";
            return;
        case JsonValue::Kind::Bool:
            out += value.BoolValue() ? "true" : "false";
            return;
        case JsonValue::Kind::Number:
            out += value.NumberText();
            return;
        case JsonValue::Kind::Text:
            out += JsonWriter::Quote(value.TextValue());
            return;
        case JsonValue::Kind::Array:
        case JsonValue::Kind::Object: {
            const bool object = value.IsObject();
            out += object ? '{' : '[';
            for (size_t i = 0; i < value.Count(); ++i) {
                if (i > 0) out += ", ";
                if (object) out += JsonWriter::Quote(value.NameAt(i)) + ": ";
                Line(value.At(i), out);
            }
            out += object ? '}' : ']';
            return;
        }
    }
}

// `used` is what the line already holds before the value (indent and member name); `tail` what follows it (a comma).
void Block(const JsonValue& value, size_t indent, size_t used, size_t tail, std::string& out) {
    std::string line;
    Line(value, line);
    const bool container = value.IsArray() || value.IsObject();
    // Scalars and empty containers have nothing to break, so they stay on one line even when too
    // long. The width is compared with bytes, so text outside ASCII counts for more than it shows.
    if (!container || value.Count() == 0 || used + line.size() + tail <= JsonWriter::kLineWidth) {
        out += line;
        return;
    }
    const bool object = value.IsObject();
    const std::string inner(indent + JsonWriter::kIndent, ' ');
    out += object ? "{\n" : "[\n";
    for (size_t i = 0; i < value.Count(); ++i) {
        out += inner;
        // Counts what stands before the child on its line. For a member named a, the indent is
        // followed by "a": and a space, which adds 5.
        size_t lineUsed = inner.size();
        if (object) {
            const std::string name = JsonWriter::Quote(value.NameAt(i)) + ": ";
            out += name;
            lineUsed += name.size();
        }
        const bool last = i + 1 == value.Count();
        // The comma after every child but the last takes one column, so it has to count when the
        // child is tested for fit.
        Block(value.At(i), inner.size(), lineUsed, last ? 0 : 1, out);
        out += last ? "\n" : ",\n";
    }
    // The closing bracket returns to the indent of the line that opened the container.
    out += std::string(indent, ' ');
    out += object ? '}' : ']';
}

}  // namespace

// Starts with nothing used on the line and nothing to follow, and ends the text with a line break,
// which WriteLine leaves out.
std::string JsonWriter::Write(const JsonValue& value) {
    std::string out;
    Block(value, 0, 0, 0, out);
    out += '\n';
    return out;
}

std::string JsonWriter::WriteLine(const JsonValue& value) {
    std::string out;
    Line(value, out);
    return out;
}

// Returns the text with its surrounding quotes. Bytes from 0x80 up pass through unchanged, so
// UTF-8 input stays UTF-8.
std::string JsonWriter::Quote(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

}  // namespace engine
