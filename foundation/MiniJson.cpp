#include "foundation/MiniJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/log/Log.h"
#include "foundation/EnumInfo.h"
#include "foundation/InvariantNumber.h"
#include "foundation/JsonArray.h"
#include "foundation/JsonObject.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsWordBreak(char c) {
    switch (c) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
        case '{':
        case '}':
        case '[':
        case ']':
        case ',':
        case ':':
        case '"':
            return true;
        default:
            return false;
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one code point of UTF-8 at `text[i]` and advances `i`. An ill-formed sequence gives U+FFFD and
// skips only its longest well-formed start, so the bytes after it are decoded again.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length;
    char32_t cp;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates in UTF-8
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        ++i;
        return kReplacement;
    }
    size_t k = i + 1;
    for (int n = 1; n < length; ++n, ++k) {
        if (k >= text.size() || byte(k) < low || byte(k) > high) {
            i = k;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(k) & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    i = k;
    return cp;
}

// Text is read as well-formed UTF-8: each ill-formed sequence becomes U+FFFD, as the writer writes it, so two texts
// that differ only in broken bytes (two keys, say) are one text on the first read as on every later one.
void AppendWellFormed(std::string& out, std::string_view run) {
    size_t i = 0;
    while (i < run.size()) {
        const size_t start = i;
        if (static_cast<unsigned char>(run[i]) < 0x80) {
            ++i;
            out.push_back(run[start]);
            continue;
        }
        if (DecodeUtf8(run, i) == kReplacement)
            AppendUtf8(out, kReplacement);
        else
            out.append(run.data() + start, i - start);
    }
}

// The text being written, grown by hand: saves are written a few bytes at a time, and a plain string checks
// and grows its room on every one of them.
class Output {
public:
    explicit Output(std::string& text) : text_(text) { Point(text.size()); }
    ~Output() {
        text_.resize(static_cast<size_t>(at_ - text_.data()));
        // Short texts are kept by the thousand (members, messages): they give back the room grown for writing.
        if (text_.size() < 1024 && text_.capacity() > 2 * text_.size() + 32) text_.shrink_to_fit();
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Room for `count` more characters, to be written at the pointer and then taken with Took.
    char* Room(size_t count) {
        if (static_cast<size_t>(end_ - at_) < count) Grow(count);
        return at_;
    }
    void Took(char* end) { at_ = end; }

    void push_back(char c) {
        if (at_ == end_) Grow(1);
        *at_++ = c;
    }
    void append(const char* text, size_t count) {
        std::memcpy(Room(count), text, count);
        at_ += count;
    }
    template <size_t N>
    void append(const char (&literal)[N]) {
        append(literal, N - 1);
    }
    void append(std::string_view text) { append(text.data(), text.size()); }

    // How much of the text is written, and a return to an earlier length.
    size_t Length() const { return static_cast<size_t>(at_ - text_.data()); }
    void Back(size_t length) { at_ = text_.data() + std::min(length, Length()); }

private:
    void Point(size_t length) {
        at_ = text_.data() + length;
        end_ = text_.data() + text_.size();
    }
    void Grow(size_t count) {
        const size_t length = static_cast<size_t>(at_ - text_.data());
        text_.resize(std::max(text_.size() * 2, length + count + 256));
        Point(length);
    }

    std::string& text_;
    // The text is kept at its full room; what has been written ends at at_.
    char* at_ = nullptr;
    char* end_ = nullptr;
};

class Serializer {
public:
    explicit Serializer(std::string& out) : out_(out) {}

    void Value(const AnyValue& value, int depth) {
        // A switch rather than std::visit, so the common kinds are written in place rather than through a
        // table of calls.
        using Kind = AnyValue::Kind;
        switch (value.kind()) {
            case Kind::String:
                Quoted(*value.String());
                return;
            case Kind::Int64:
                Write(*value.Get<int64_t>(), depth);
                return;
            case Kind::Double:
                Write(*value.Get<double>(), depth);
                return;
            case Kind::Ref:
                Write(*value.Ref(), depth);
                return;
            default:
                std::visit([&](const auto& v) { Write(v, depth); }, value.storage());
        }
    }

    void Object(const JsonObject& object, int depth) {
        if (TooDeep(depth)) return;
        out_.push_back('{');
        bool first = true;
        for (const auto& [key, value] : object) {
            if (!first) out_.push_back(',');
            first = false;
            Quoted(key);
            out_.push_back(':');
            Value(value, depth + 1);
        }
        out_.push_back('}');
    }

    void Array(const JsonArray& array, int depth) {
        if (TooDeep(depth)) return;
        out_.push_back('[');
        bool first = true;
        for (const AnyValue& value : array) {
            if (!first) out_.push_back(',');
            first = false;
            Value(value, depth + 1);
        }
        out_.push_back(']');
    }

    // What MiniJson::Writer adds: single characters, keys (a quoted text and the colon), the place.
    void Put(char c) { out_.push_back(c); }
    void Key(std::string_view key) {
        Quoted(key);
        out_.push_back(':');
    }
    size_t Length() const { return out_.Length(); }
    void Back(size_t length) { out_.Back(length); }

private:
    // A tree deeper than the reader accepts could never be read back, and a tree that holds itself would
    // recurse for ever: both stop at the bound with null in place of the rest.
    bool TooDeep(int depth) {
        if (depth < MiniJson::kMaxDepth) return false;
        if (!reportedDepth_) {
            engine::Log::Error("JSON tree is nested deeper than " + std::to_string(MiniJson::kMaxDepth) +
                               " levels (or holds itself); writing null in its place");
            reportedDepth_ = true;
        }
        out_.append("null");
        return true;
    }

    void Write(std::monostate, int) { out_.append("null"); }
    void Write(bool v, int) { out_.append(v ? "true" : "false"); }
    template <class T>
    requires std::is_integral_v<T> &&(!std::is_same_v<T, bool>)&&(!std::is_same_v<T, char32_t>)void Write(T v, int) {
        char* at = out_.Room(24);
        out_.Took(std::to_chars(at, at + 24, v).ptr);
    }
    // NaN and the infinities have no JSON number form; null is what other readers take, and it reads back
    // as a missing value so the caller's default applies instead of the whole object being lost.
    template <class F>
    requires std::is_floating_point_v<F>
    void Write(F v, int) {
        if (std::isfinite(v))
            out_.Took(InvariantNumber::Write(out_.Room(InvariantNumber::kMaxFloatChars), v));
        else
            out_.append("null");
    }
    void Write(char32_t v, int) {
        char* to = out_.Room(2 + kMaxUnitChars);
        *to++ = '"';
        Unit(v, to);
        *to++ = '"';
        out_.Took(to);
    }
    void Write(const std::string& v, int) { Quoted(v); }
    void Write(const EnumValue& v, int) {
        std::string name;
        if (v.info)
            v.info->Append(name, v.value);
        else
            InvariantNumber::Append(name, v.value);
        Quoted(name);
    }
    void Write(const std::shared_ptr<RefValue>& ref, int depth) {
        if (!ref) {
            out_.append("null");
        } else if (const std::type_info& type = typeid(*ref); &type == &typeid(JsonObject)) {
            // Both classes are final, so the exact type says it all; the type records are compared by address,
            // which is all but free, with the searching cast behind it for a program that has two of them.
            Object(static_cast<const JsonObject&>(*ref), depth);
        } else if (&type == &typeid(JsonArray)) {
            Array(static_cast<const JsonArray&>(*ref), depth);
        } else if (auto object = dynamic_cast<const JsonObject*>(ref.get())) {
            Object(*object, depth);
        } else if (auto array = dynamic_cast<const JsonArray*>(ref.get())) {
            Array(*array, depth);
        } else {
            // Any other record is written as the text of its class's name, like other values without a
            // JSON form of their own.
            Quoted(ref->TypeName());
        }
    }

    // What one code point can become: a pair of \u escapes.
    static constexpr size_t kMaxUnitChars = 12;

    void Quoted(std::string_view text) {
        // Room for the worst case, six characters for every byte (a \u escape), so the whole text is written
        // through one pointer.
        char* to = out_.Room(text.size() * 6 + 2);
        *to++ = '"';
        const char* from = text.data();
        const char* const end = text.data() + text.size();
        while (from < end) {
            // Plain characters are copied as they are scanned.
            while (from < end && IsPlain(*from))
                *to++ = *from++;
            if (from == end) break;
            size_t i = static_cast<size_t>(from - text.data());
            Unit(DecodeUtf8(text, i), to);
            from = text.data() + i;
        }
        *to++ = '"';
        out_.Took(to);
    }

    static bool IsPlain(char c) { return c >= 32 && c <= 126 && c != '"' && c != '\\'; }

    static void Put(char*& to, char a, char b) {
        to[0] = a;
        to[1] = b;
        to += 2;
    }

    // One code point as the UTF-16 units the text form is defined over, written at `to`, which has room for
    // kMaxUnitChars.
    static void Unit(char32_t cp, char*& to) {
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            Escape(static_cast<char16_t>(0xD800 + (cp >> 10)), to);
            Escape(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)), to);
            return;
        }
        switch (cp) {
            case '"':
                return Put(to, '\\', '"');
            case '\\':
                return Put(to, '\\', '\\');
            case '\b':
                return Put(to, '\\', 'b');
            case '\t':
                return Put(to, '\\', 't');
            case '\n':
                return Put(to, '\\', 'n');
            case '\f':
                return Put(to, '\\', 'f');
            case '\r':
                return Put(to, '\\', 'r');
            default:
                break;
        }
        if (cp >= 32 && cp <= 126)
            *to++ = static_cast<char>(cp);
        else
            Escape(static_cast<char16_t>(cp), to);
    }

    static void Escape(char16_t unit, char*& to) {
        static constexpr char kHex[] = "0123456789abcdef";
        to[0] = '\\';
        to[1] = 'u';
        to[2] = kHex[(unit >> 12) & 0xF];
        to[3] = kHex[(unit >> 8) & 0xF];
        to[4] = kHex[(unit >> 4) & 0xF];
        to[5] = kHex[unit & 0xF];
        to += 6;
    }

    Output out_;
    bool reportedDepth_ = false;
};

using Token = MiniJson::Token;

class Parser {
public:
    explicit Parser(std::string_view json) : json_(json) {}

    AnyValue Value() { return ByToken(NextToken()); }

private:
    class Nesting {
    public:
        explicit Nesting(Parser& parser) : parser_(parser) {
            if (++parser_.depth_ > MiniJson::kMaxDepth)
                parser_.Fail("JSON text is nested deeper than " + std::to_string(MiniJson::kMaxDepth) + " levels");
        }
        ~Nesting() { --parser_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& parser_;
    };

    [[noreturn]] void Fail(const std::string& what) const {
        throw MiniJson::ReadError(what + " (at offset " + std::to_string(pos_) + ")");
    }

    bool AtEnd() const { return pos_ >= json_.size(); }

    std::string_view WordAt(size_t from) const {
        size_t end = from;
        while (end < json_.size() && !IsWordBreak(json_[end]))
            ++end;
        return json_.substr(from, end - from);
    }

    Token NextToken() {
        // The next character is looked at before any white space is skipped, so a text that simply stops
        // where a value belongs is malformed, while one that stops after white space reads as NONE.
        if (AtEnd()) Fail("JSON text ended where a value was expected");
        while (IsWhiteSpace(json_[pos_])) {
            ++pos_;
            if (AtEnd()) return Token::NONE;
        }
        switch (json_[pos_]) {
            case '{':
                return Token::CURLY_OPEN;
            case '}':
                ++pos_;
                return Token::CURLY_CLOSE;
            case '[':
                return Token::SQUARED_OPEN;
            case ']':
                ++pos_;
                return Token::SQUARED_CLOSE;
            case ',':
                ++pos_;
                return Token::COMMA;
            case '"':
                return Token::STRING;
            case ':':
                return Token::COLON;
            case '-':
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                return Token::NUMBER;
            default:
                break;
        }
        const std::string_view word = WordAt(pos_);
        // Other writers spell the non-finite doubles this way; they are numbers, not unknown words.
        if (word == "NaN" || word == "Infinity") return Token::NUMBER;
        pos_ += word.size();
        if (word == "true") return Token::TRUE;
        if (word == "false") return Token::FALSE;
        if (word == "null") return Token::NULL_;
        return Token::NONE;
    }

    AnyValue ByToken(Token token) {
        switch (token) {
            case Token::STRING:
                return String();
            case Token::NUMBER:
                return Number();
            case Token::CURLY_OPEN:
                return Object();
            case Token::SQUARED_OPEN:
                return Array();
            case Token::TRUE:
                return true;
            case Token::FALSE:
                return false;
            default:
                return {};
        }
    }

    AnyValue Object() {
        Nesting nesting(*this);
        ++pos_;
        // Members gather in a list kept per depth, so each object gets its room once, at its final size.
        // Small objects are checked for repeated keys right here; a big one moves into its object early and
        // goes on with the object's own key index.
        // The list is found by its depth each time: reading a value may add depths and move the lists.
        const size_t level = static_cast<size_t>(depth_) - 1;
        if (members_.size() <= level) members_.resize(level + 1);
        members_[level].clear();
        std::shared_ptr<JsonObject> big;
        for (;;) {
            // Compact text has the next key or the end right here; only other text needs the general look.
            Token token = Token::NONE;
            const char next = pos_ < json_.size() ? json_[pos_] : '\0';
            if (next == '"') {
                token = Token::STRING;
            } else if (next == ',') {
                ++pos_;
                token = Token::COMMA;
            } else if (next == '}') {
                ++pos_;
                token = Token::CURLY_CLOSE;
            } else {
                token = NextToken();
            }
            switch (token) {
                case Token::NONE:
                    return {};
                case Token::COMMA:
                    continue;
                case Token::CURLY_CLOSE:
                    if (big) return big;
                    return JsonObject::FromUniqueMembers(members_[level]);
                case Token::STRING:
                    break;
                default:
                    // Our writer always quotes keys; anything else is damage, not a key.
                    return {};
            }
            std::string key = String();
            if ((pos_ >= json_.size() || json_[pos_] != ':') && NextToken() != Token::COLON) return {};
            ++pos_;
            AnyValue value = Value();
            if (big) {
                big->Set(std::move(key), std::move(value));
                continue;
            }
            std::vector<JsonObject::Member>& members = members_[level];
            auto same = std::find_if(members.begin(), members.end(),
                                     [&](const JsonObject::Member& m) { return m.first == key; });
            if (same != members.end()) {
                same->second = std::move(value);
                continue;
            }
            members.emplace_back(std::move(key), std::move(value));
            if (members.size() >= kScratchMembers) {
                big = JsonObject::FromUniqueMembers(members);
                members.clear();
            }
        }
    }

    AnyValue Array() {
        Nesting nesting(*this);
        ++pos_;
        const size_t level = static_cast<size_t>(depth_) - 1;
        if (values_.size() <= level) values_.resize(level + 1);
        values_[level].clear();
        for (;;) {
            Token token;
            const char next = pos_ < json_.size() ? json_[pos_] : '\0';
            if (next == ',') {
                ++pos_;
                token = Token::COMMA;
            } else if (next == ']') {
                ++pos_;
                token = Token::SQUARED_CLOSE;
            } else {
                token = NextToken();
            }
            switch (token) {
                case Token::NONE:
                    return {};
                case Token::COMMA:
                    continue;
                case Token::SQUARED_CLOSE:
                    return JsonArray::FromValues(values_[level]);
                case Token::COLON:
                    // A colon is never consumed as a value, so taking it as one would add nulls for ever.
                    return {};
                default: {
                    AnyValue value = ByToken(token);
                    values_[level].push_back(std::move(value));
                }
            }
        }
    }

    std::string String() {
        ++pos_;  // the opening quotation mark
        std::string text;
        for (;;) {
            size_t stop = pos_;
            unsigned char wide = 0;
            while (stop < json_.size() && json_[stop] != '"' && json_[stop] != '\\')
                wide |= static_cast<unsigned char>(json_[stop++]);
            if (wide & 0x80)
                AppendWellFormed(text, json_.substr(pos_, stop - pos_));
            else
                text.append(json_.data() + pos_, stop - pos_);
            pos_ = stop;
            // An unterminated text simply ends with the input.
            if (AtEnd()) return text;
            if (json_[pos_++] == '"') return text;
            if (AtEnd()) return text;
            const char escape = json_[pos_++];
            switch (escape) {
                case '"':
                case '\\':
                case '/':
                    text.push_back(escape);
                    break;
                case 'b':
                    text.push_back('\b');
                    break;
                case 'f':
                    text.push_back('\f');
                    break;
                case 'n':
                    text.push_back('\n');
                    break;
                case 'r':
                    text.push_back('\r');
                    break;
                case 't':
                    text.push_back('\t');
                    break;
                case 'u':
                    AppendUtf8(text, UnicodeEscape());
                    break;
                default:
                    // An unknown escape is dropped with its backslash: the whole character, not one byte of it.
                    while (!AtEnd() && (static_cast<unsigned char>(json_[pos_]) & 0xC0) == 0x80)
                        ++pos_;
                    break;
            }
        }
    }

    // The four hexadecimal digits after \u, with `pos_` just past the u.
    char16_t CodeUnit() {
        if (json_.size() - pos_ < 4) Fail("JSON text ended inside a \\u escape");
        unsigned unit = 0;
        for (int k = 0; k < 4; ++k) {
            const int digit = HexDigit(json_[pos_ + k]);
            if (digit < 0) Fail("JSON \\u escape \"" + std::string(json_.substr(pos_, 4)) + "\" is not hexadecimal");
            unit = unit * 16 + static_cast<unsigned>(digit);
        }
        pos_ += 4;
        return static_cast<char16_t>(unit);
    }

    // Pairs of surrogate escapes come back as one character; a half on its own has no UTF-8 form.
    char32_t UnicodeEscape() {
        const char16_t unit = CodeUnit();
        if (unit < 0xD800 || unit > 0xDFFF) return unit;
        if (unit >= 0xDC00) return kReplacement;
        if (json_.size() - pos_ >= 6 && json_[pos_] == '\\' && json_[pos_ + 1] == 'u') {
            unsigned low = 0;
            bool hex = true;
            for (int k = 2; k < 6 && hex; ++k) {
                const int digit = HexDigit(json_[pos_ + k]);
                hex = digit >= 0;
                low = low * 16 + static_cast<unsigned>(digit);
            }
            if (hex && low >= 0xDC00 && low <= 0xDFFF) {
                pos_ += 6;
                return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00);
            }
        }
        return kReplacement;
    }

    AnyValue Number() {
        const size_t start = pos_;
        // Numbers of the plain form are read in the pass that finds their end: integers of up to 18 digits at
        // once, doubles by from_chars. Anything else (longer integers, the words of the non-finite doubles,
        // damage) goes the long way below, which also gives the error texts.
        {
            const size_t n = json_.size();
            size_t i = pos_;
            const bool negative = i < n && json_[i] == '-';
            if (negative) ++i;
            const size_t first = i;
            int64_t value = 0;
            while (i < n && IsDigit(json_[i])) {
                if (i - first < 18) value = value * 10 + (json_[i] - '0');
                ++i;
            }
            size_t digits = i - first;
            bool plain = true, integral = true;
            if (i < n && json_[i] == '.') {
                integral = false;
                const size_t fraction = ++i;
                while (i < n && IsDigit(json_[i]))
                    ++i;
                digits += i - fraction;
            }
            if (i < n && (json_[i] == 'e' || json_[i] == 'E')) {
                integral = false;
                ++i;
                if (i < n && (json_[i] == '+' || json_[i] == '-')) ++i;
                const size_t exponent = i;
                while (i < n && IsDigit(json_[i]))
                    ++i;
                plain = i > exponent;
            }
            plain = plain && digits > 0 && (i == n || IsWordBreak(json_[i]));
            if (plain && integral && i - first <= 18) {
                pos_ = i;
                return negative ? -value : value;
            }
            if (plain && !integral) {
                double number = 0.0;
                const auto [end, error] = std::from_chars(json_.data() + pos_, json_.data() + i, number);
                if (error == std::errc() && end == json_.data() + i) {
                    pos_ = i;
                    return number;
                }
            }
        }
        const std::string_view word = WordAt(pos_);
        pos_ += word.size();
        if (word == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (word == "Infinity") return std::numeric_limits<double>::infinity();
        if (word == "-Infinity") return -std::numeric_limits<double>::infinity();
        const bool integral =
            std::none_of(word.begin(), word.end(), [](char c) { return c == '.' || c == 'e' || c == 'E'; });
        if (integral) {
            int64_t value = 0;
            const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
            if (end == word.data() + word.size()) {
                if (error == std::errc()) return value;
                // Wider than 64 bits: still a number, kept as near as a double can.
                if (error == std::errc::result_out_of_range) return Double(word, start);
            }
            pos_ = start;
            Fail("JSON number \"" + std::string(word) + "\" is malformed");
        }
        return Double(word, start);
    }

    // Optional "-", digits with at most one "." and digits on at least one side of it, optional exponent.
    static bool IsDoubleWord(std::string_view word) {
        size_t i = !word.empty() && word[0] == '-' ? 1 : 0;
        size_t digits = 0;
        for (; i < word.size() && IsDigit(word[i]); ++i)
            ++digits;
        if (i < word.size() && word[i] == '.')
            for (++i; i < word.size() && IsDigit(word[i]); ++i)
                ++digits;
        if (digits == 0) return false;
        if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
            ++i;
            if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
            if (i == word.size() || !IsDigit(word[i])) return false;
            while (i < word.size() && IsDigit(word[i]))
                ++i;
        }
        return i == word.size();
    }

    double Double(std::string_view word, size_t start) {
        if (!IsDoubleWord(word)) {
            pos_ = start;
            Fail("JSON number \"" + std::string(word) + "\" is malformed");
        }
        // The word has the plain form from_chars reads, so it is read in place; only a number past the double's
        // range goes the long way, which tells the too large from the too small.
        double fast = 0.0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), fast);
        if (error == std::errc() && end == word.data() + word.size()) return fast;
        if (auto value = InvariantNumber::ParseDouble(word)) return *value;
        // Only a number past the double range is left. The writer's 15 digits round the largest doubles up
        // that far ("1.79769313486232E+308"), so they read back as the largest double instead of failing.
        return word[0] == '-' ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();
    }

    // Past this many members an object checks repeated keys with its own index.
    static constexpr size_t kScratchMembers = 16;

    std::string_view json_;
    size_t pos_ = 0;
    int depth_ = 0;
    // The members and elements read so far of the object or array open at each depth.
    std::vector<std::vector<JsonObject::Member>> members_;
    std::vector<std::vector<AnyValue>> values_;
};

}  // namespace

AnyValue MiniJson::Deserialize(std::string_view json) {
    return Parser(json).Value();
}

std::string MiniJson::Serialize(const AnyValue& obj) {
    std::string out;
    Serialize(obj, out);
    return out;
}

void MiniJson::Serialize(const AnyValue& obj, std::string& out) {
    Serializer(out).Value(obj, 0);
}

void MiniJson::Serialize(const JsonObject& obj, std::string& out) {
    Serializer(out).Object(obj, 0);
}

void MiniJson::Serialize(const JsonArray& array, std::string& out) {
    Serializer(out).Array(array, 0);
}

struct MiniJson::Writer::Text {
    explicit Text(std::string& out) : serializer(out) {}
    Serializer serializer;
};

MiniJson::Writer::Writer(std::string& out) : text_(std::make_unique<Text>(out)) {}

MiniJson::Writer::~Writer() = default;

void MiniJson::Writer::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
    } else if (!open_.empty()) {
        if (!first_) text_->serializer.Put(',');
        first_ = false;
    }
}

void MiniJson::Writer::Open(char bracket) {
    BeforeValue();
    text_->serializer.Put(bracket);
    open_.push_back(bracket);
    first_ = true;
}

void MiniJson::Writer::Close() {
    if (open_.empty()) return;
    text_->serializer.Put(open_.back() == '{' ? '}' : ']');
    open_.pop_back();
    first_ = false;
}

void MiniJson::Writer::BeginObject() {
    Open('{');
}

void MiniJson::Writer::BeginArray() {
    Open('[');
}

void MiniJson::Writer::EndObject() {
    Close();
}

void MiniJson::Writer::EndArray() {
    Close();
}

void MiniJson::Writer::Key(std::string_view key) {
    if (!first_) text_->serializer.Put(',');
    first_ = false;
    text_->serializer.Key(key);
    afterKey_ = true;
}

void MiniJson::Writer::Value(const AnyValue& value) {
    BeforeValue();
    text_->serializer.Value(value, static_cast<int>(open_.size()));
}

void MiniJson::Writer::Value(const JsonObject& object) {
    BeforeValue();
    text_->serializer.Object(object, static_cast<int>(open_.size()));
}

MiniJson::Writer::Mark MiniJson::Writer::Here() const {
    return Mark{text_->serializer.Length(), open_.size(), first_, afterKey_};
}

void MiniJson::Writer::Back(const Mark& mark) {
    text_->serializer.Back(mark.length);
    open_.resize(std::min(open_.size(), mark.open));
    first_ = mark.first;
    afterKey_ = mark.afterKey;
}
