/*
 * Reads a text of strict JSON into a tree of nodes that callers then walk through the DataValue
 * interface. Parse creates an empty document and runs a Parser over it. The parser descends
 * recursively with one read position and gathers the children of unfinished containers on scratch
 * stacks, moving them into the document when the container closes. The first failure is recorded
 * with its place and a null result travels up through the callers, after which the half-built
 * document is dropped. Lookups on a finished node are index arithmetic into arrays the document
 * holds, so nodes are usable only while it lives.
 */
#include "engine/reflect/JsonDocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace engine {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Returns -1 for anything that is not a hexadecimal digit, which ReadHex4 tests before it uses the
// value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The number of bytes follows from the size of the code point: U+00E9 becomes C3 A9 and U+20AC
// becomes E2 82 AC. Surrogates are not checked here; ParseUnicodeEscape has already refused or
// combined them.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Length of the well-formed UTF-8 sequence at `s`, 0 when it is broken (overlong, surrogate, past U+10FFFF).
size_t Utf8SequenceLength(std::string_view s) {
    // Needs at least one byte in `s`. Going through unsigned char keeps bytes from 0x80 up from
    // turning negative where char is signed, which would defeat the range tests below.
    const auto b0 = static_cast<unsigned char>(s[0]);
    size_t length = 0;
    uint32_t cp = 0;
    uint32_t min = 0;
    // C0 and C1 are left out because they could only begin overlong forms. ASCII also ends in the
    // 0 branch, so ParseString handles it before calling here.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as broken, and the loop below never reads
    // past the view.
    if (s.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // `min` is the smallest code point that needs this length, so E0 80 80, which decodes to 0, is
    // refused as overlong.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string JsonDocument::Error::Text() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

// Serves arrays and objects alike, giving member values for the latter. A scalar has a count of 0,
// so it yields nullptr for every index.
const DataValue* JsonDocument::Node::At(size_t index) const {
    if (index >= count) return nullptr;
    return document->children_[first + index];
}

// The view points into the document's own string. An empty result can also be a member really
// named "", so the index has to be judged by Count.
std::string_view JsonDocument::Node::NameAt(size_t index) const {
    if (kind != Kind::Object || index >= count) return {};
    return document->names_[first + index];
}

// A linear scan in file order. Duplicate names were refused while parsing, so the first match is
// the sole one.
const DataValue* JsonDocument::Node::Find(std::string_view name) const {
    if (kind != Kind::Object) return nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        if (document->names_[first + i] == name) return document->children_[first + i];
    }
    return nullptr;
}

// Holds the state of one parse. `pos_` is where the next token starts or where an error is
// reported, and `line_` with `lineStart_` must move together with it, because Fail derives the
// column from them.
class JsonDocument::Parser {
public:
    using Kind = DataValue::Kind;

    Parser(JsonDocument& doc, std::string_view text) : doc_(doc), text_(text) {}

    // Accepts exactly one value with optional white space around it. `error` may be null and is
    // left untouched on success.
    bool Run(Error* error) {
        // Editors on some systems save a byte-order mark; it carries no meaning, so it is passed over.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3, lineStart_ = 3;
        // Moving lineStart_ past the mark as well makes the first visible character column 1.
        SkipSpace();
        if (pos_ >= text_.size()) {
            Fail("the text holds no value");
        } else {
            doc_.root_ = ParseValue(0);
            // A null root means the failure is already recorded, so the check for trailing text
            // would add nothing.
            if (doc_.root_) {
                SkipSpace();
                if (pos_ < text_.size()) Fail("unexpected text after the value");
            }
        }
        if (failed_ && error) *error = error_;
        return !failed_;
    }

private:
    // Expects white space to be skipped already. The first character alone decides the kind of
    // value; on success pos_ is left just behind the value, and on failure the result is nullptr
    // with the error recorded.
    Node* ParseValue(int depth) {
        if (pos_ >= text_.size()) return Fail("the text ends where a value is expected");
        const char c = text_[pos_];
        switch (c) {
            case '{':
                return ParseContainer(depth, true);
            case '[':
                return ParseContainer(depth, false);
            case '"': {
                // The text is parsed straight into the node, which avoids a copy.
                Node& node = NewNode(Kind::Text);
                if (!ParseString(node.text)) return nullptr;
                return &node;
            }
            case 't':
                return ParseLiteral("true", Kind::Bool, true);
            case 'f':
                return ParseLiteral("false", Kind::Bool, false);
            case 'n':
                return ParseLiteral("null", Kind::Null, false);
            default:
                if (c == '-' || IsDigit(c)) return ParseNumber();
                return Fail(UnexpectedText("a value"));
        }
    }

    // Parses an object or an array by calling ParseValue for each child. The root is at depth 0,
    // so 128 containers may be nested and the 129th is refused.
    Node* ParseContainer(int depth, bool isObject) {
        if (depth >= kMaxDepth) return Fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        // This reference stays valid while the children add further nodes, because growing a deque
        // at its end does not move its elements. A vector would break it.
        Node& node = NewNode(isObject ? Kind::Object : Kind::Array);
        const char close = isObject ? '}' : ']';
        // Entries below `base` belong to enclosing containers that are still open. Nested
        // containers remove their own entries when they close, so on return to this level only its
        // own children lie above `base`.
        const size_t base = scratch_.size();
        ++pos_;
        SkipSpace();
        // An empty container skips Close: it put nothing on the scratch stacks and its count is
        // already 0.
        if (Peek() == close) {
            ++pos_;
            node.first = static_cast<uint32_t>(doc_.children_.size());
            return &node;
        }
        while (true) {
            if (isObject) {
                if (Peek() != '"') return Fail(UnexpectedText("a member name in quotes"));
                std::string name;
                // The position is taken before the name is read, so that a duplicate can later be
                // reported at its opening quote. Each key gets one entry here and one in
                // scratchNames_, which keeps the two stacks in step.
                scratchKeys_.push_back({line_, lineStart_, pos_});
                if (!ParseString(name)) return nullptr;
                SkipSpace();
                if (Peek() != ':') return Fail(UnexpectedText("':' after the member name"));
                ++pos_;
                SkipSpace();
                scratchNames_.push_back(std::move(name));
            }
            Node* child = ParseValue(depth + 1);
            if (!child) return nullptr;
            scratch_.push_back(child);
            SkipSpace();
            const char next = Peek();
            if (next == ',') {
                ++pos_;
                SkipSpace();
                // Without this test an object would complain about a missing member name and an
                // array about a missing value, which says less about the mistake.
                if (Peek() == close) return Fail("a trailing ',' before '" + std::string(1, close) + "'");
                continue;
            }
            if (next == close) {
                ++pos_;
                break;
            }
            return Fail(UnexpectedText(isObject ? "',' or '}' after a member" : "',' or ']' after an element"));
        }
        return Close(node, base, isObject);
    }

    // Moves the container's children from the scratch stack into the document's contiguous run.
    Node* Close(Node& node, size_t base, bool isObject) {
        const auto count = scratch_.size() - base;
        // This has to come before the names are moved out of the scratch stack below, since it
        // reads them there.
        if (isObject && !CheckUniqueNames(count)) return nullptr;
        node.first = static_cast<uint32_t>(doc_.children_.size());
        node.count = static_cast<uint32_t>(count);
        doc_.children_.insert(doc_.children_.end(), scratch_.begin() + static_cast<std::ptrdiff_t>(base),
                              scratch_.end());
        // Cuts the stack back to what the enclosing container had gathered.
        scratch_.resize(base);
        if (isObject) {
            const size_t nameBase = scratchNames_.size() - count;
            for (size_t i = nameBase; i < scratchNames_.size(); ++i)
                doc_.names_.push_back(std::move(scratchNames_[i]));
            scratchNames_.resize(nameBase);
            scratchKeys_.resize(nameBase);
        } else {
            // Arrays add blank names so that names_ stays as long as children_. Without them the
            // names of the next object to close would no longer sit at the same indexes as its
            // children.
            doc_.names_.resize(doc_.children_.size());
        }
        return &node;
    }

    // The last `count` names on the scratch stack belong to the object being closed.
    bool CheckUniqueNames(size_t count) {
        if (count < 2) return true;
        const size_t nameBase = scratchNames_.size() - count;
        // Sorting views puts equal names side by side without copying strings or disturbing the
        // file order. The views stay valid because scratchNames_ does not change during this call.
        sortedNames_.clear();
        for (size_t i = nameBase; i < scratchNames_.size(); ++i)
            sortedNames_.push_back(scratchNames_[i]);
        std::sort(sortedNames_.begin(), sortedNames_.end());
        auto dup = std::adjacent_find(sortedNames_.begin(), sortedNames_.end());
        if (dup == sortedNames_.end()) return true;
        // Point at the second occurrence, which is where the author repeated it.
        bool seen = false;
        for (size_t i = nameBase; i < scratchNames_.size(); ++i) {
            if (scratchNames_[i] != *dup) continue;
            if (seen) {
                // Fail reports the current position, so the position is moved back to the repeated
                // key first. Parsing ends here, so nothing reads on from it.
                line_ = scratchKeys_[i].line;
                lineStart_ = scratchKeys_[i].lineStart;
                pos_ = scratchKeys_[i].offset;
                break;
            }
            seen = true;
        }
        Fail("duplicate member \"" + std::string(*dup) + "\"");
        return false;
    }

    // Only the word itself is matched. In "truex" the literal succeeds and the leftover x is
    // refused by whoever called for the value.
    Node* ParseLiteral(std::string_view word, Kind kind, bool value) {
        if (text_.substr(pos_, word.size()) != word) return Fail(UnexpectedText("a value"));
        pos_ += word.size();
        Node& node = NewNode(kind);
        node.boolean = value;
        return &node;
    }

    // Checks the JSON grammar by hand before converting, because from_chars is laxer and would
    // take forms such as "01" or "1.".
    Node* ParseNumber() {
        const size_t start = pos_;
        if (Peek() == '-') ++pos_;
        if (Peek() == '0') {
            ++pos_;
            if (IsDigit(Peek())) return Fail("a number may not start with 0");
        } else if (IsDigit(Peek())) {
            while (IsDigit(Peek()))
                ++pos_;
        } else {
            return Fail("a digit must follow '-'");
        }
        bool whole = true;
        if (Peek() == '.') {
            whole = false;
            ++pos_;
            if (!IsDigit(Peek())) return Fail("a digit must follow '.'");
            while (IsDigit(Peek()))
                ++pos_;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            whole = false;
            ++pos_;
            if (Peek() == '+' || Peek() == '-') ++pos_;
            if (!IsDigit(Peek())) return Fail("a digit must follow the exponent");
            while (IsDigit(Peek()))
                ++pos_;
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        Node& node = NewNode(Kind::Number);
        double number = 0.0;
        // from_chars ignores the locale, so the decimal separator is a point on every system.
        auto [end, ec] = std::from_chars(first, last, number);
        if (ec != std::errc() || end != last || !std::isfinite(number)) {
            // Points the error at the first character of the number rather than behind it.
            pos_ = start;
            return Fail("the number is out of range");
        }
        node.number = number;
        // A number written without fraction or exponent also keeps its exact 64-bit value, since a
        // double cannot hold every integer above 2^53. "12" counts as an integer while "12.0" and
        // "1e3" do not; one too large for int64_t stays a plain double.
        if (whole) {
            int64_t integer = 0;
            auto [iend, iec] = std::from_chars(first, last, integer);
            if (iec == std::errc() && iend == last) {
                node.integer = true;
                node.integerValue = integer;
            }
        }
        return &node;
    }

    // Starts on the opening quote and ends behind the closing one, appending the decoded text to
    // `out`. It serves both text values and member names.
    bool ParseString(std::string& out) {
        ++pos_;  // the opening quote
        while (true) {
            // Fail returns a null node, so the comma operator discards that and gives the false
            // this function needs.
            if (pos_ >= text_.size()) return Fail("the text ends inside a string"), false;
            const char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return true;
            }
            const auto byte = static_cast<unsigned char>(c);
            // This also refuses a raw line break, so a string never spans lines and line_ needs no
            // update here.
            if (byte < 0x20) return Fail("a control character inside a string must be escaped"), false;
            if (c == '\\') {
                if (!ParseEscape(out)) return false;
                continue;
            }
            if (byte < 0x80) {
                out += c;
                ++pos_;
                continue;
            }
            const size_t length = Utf8SequenceLength(text_.substr(pos_));
            if (length == 0) return Fail("invalid UTF-8 inside a string"), false;
            out.append(text_.substr(pos_, length));
            pos_ += length;
        }
    }

    // Starts on the backslash and, when it succeeds, leaves pos_ behind the whole escape.
    bool ParseEscape(std::string& out) {
        ++pos_;
        if (pos_ >= text_.size()) return Fail("the text ends inside a string"), false;
        const char e = text_[pos_];
        const char* simple = nullptr;
        switch (e) {
            case '"':
                simple = "\"";
                break;
            case '\\':
                simple = "\\";
                break;
            case '/':
                simple = "/";
                break;
            case 'b':
                simple = "\b";
                break;
            case 'f':
                simple = "\f";
                break;
            case 'n':
                simple = "\n";
                break;
            case 'r':
                simple = "\r";
                break;
            case 't':
                simple = "\t";
                break;
            case 'u':
                return ParseUnicodeEscape(out);
            default:
                return Fail("unknown escape '\\" + std::string(1, e) + "'"), false;
        }
        out += simple;
        ++pos_;
        return true;
    }

    // Moves pos_ only when all four digits are good, so an error is reported at the start of the
    // group.
    bool ReadHex4(uint32_t& value) {
        if (pos_ + 4 > text_.size()) return Fail("the text ends inside a \\u escape"), false;
        value = 0;
        for (size_t i = 0; i < 4; ++i) {
            const int h = HexValue(text_[pos_ + i]);
            if (h < 0) return Fail("a \\u escape needs four hexadecimal digits"), false;
            value = value * 16 + static_cast<uint32_t>(h);
        }
        pos_ += 4;
        return true;
    }

    bool ParseUnicodeEscape(std::string& out) {
        // Remembers the backslash, so that surrogate errors point at the start of the escape.
        const size_t start = pos_ - 1;
        ++pos_;  // the 'u'
        uint32_t cp = 0;
        if (!ReadHex4(cp)) return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF) {
            pos_ = start;
            return Fail("a \\u escape holds a lone low surrogate"), false;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (text_.substr(pos_, 2) != "\\u") {
                pos_ = start;
                return Fail("a \\u escape holds a high surrogate without its low half"), false;
            }
            pos_ += 2;
            if (!ReadHex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) {
                pos_ = start;
                return Fail("a \\u escape holds a high surrogate without its low half"), false;
            }
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, cp);
        return true;
    }

    // Line breaks are counted here, between tokens, which is enough because no token may contain
    // one. A "\r\n" pair counts once, through its '\n'.
    void SkipSpace() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                lineStart_ = ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else {
                break;
            }
        }
    }

    // Gives '\0' at the end of the text, which matches no character the grammar looks for, so
    // callers need no bounds check of their own.
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

    Node& NewNode(Kind kind) {
        Node& node = doc_.nodes_.emplace_back();
        node.document = &doc_;
        node.kind = kind;
        // Taken when the value begins, so a container reports the line of its opening bracket.
        node.line = line_;
        return node;
    }

    std::string UnexpectedText(std::string_view expected) const {
        if (pos_ >= text_.size()) return "the text ends where " + std::string(expected) + " is expected";
        const auto byte = static_cast<unsigned char>(text_[pos_]);
        // Bytes outside printable ASCII are not quoted, which keeps half of a UTF-8 sequence out
        // of the message.
        std::string seen = byte >= 0x20 && byte < 0x7F ? "'" + std::string(1, text_[pos_]) + "'" : "a byte";
        return "expected " + std::string(expected) + ", found " + seen;
    }

    // Keeps the first error and ignores later ones. The result is always nullptr, so
    // node-returning callers can fail and return in one statement.
    Node* Fail(std::string message) {
        if (!failed_) {
            failed_ = true;
            int column = 1;
            for (size_t i = lineStart_; i < pos_ && i < text_.size(); ++i) {
                // Continuation bytes are skipped, so the column counts characters rather than
                // bytes: after "é" it grows by 1, not 2.
                if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++column;
            }
            error_ = {std::move(message), line_, column};
        }
        return nullptr;
    }

    JsonDocument& doc_;
    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
    size_t lineStart_ = 0;
    bool failed_ = false;
    Error error_;
    // Children of all containers still open, the innermost on top.
    std::vector<const Node*> scratch_;
    std::vector<std::string> scratchNames_;
    // What Fail needs in order to report a key after the parser has moved on.
    struct KeyPosition {
        int line;
        size_t lineStart;
        size_t offset;
    };
    std::vector<KeyPosition> scratchKeys_;
    // Kept as a member so that its storage is reused from one object to the next.
    std::vector<std::string_view> sortedNames_;
};

// The constructor is private, which rules out make_unique. The document is on the heap before
// parsing starts because every node stores its address.
std::unique_ptr<JsonDocument> JsonDocument::Parse(std::string_view text, Error* error) {
    std::unique_ptr<JsonDocument> doc(new JsonDocument());
    Parser parser(*doc, text);
    if (!parser.Run(error)) return nullptr;
    return doc;
}

}  // namespace engine
