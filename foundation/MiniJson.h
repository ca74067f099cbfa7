#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/AnyValue.h"

class JsonObject;
class JsonArray;

// The game's own JSON text form: the compact writer of saves and messages and the lenient reader of
// everything that comes back. Saves of several hundred kilobytes go through here on the main thread, so both
// directions make a single pass over the text.
class MiniJson {
public:
    // Objects and arrays nested deeper than this are malformed: outside text must not be able to exhaust the
    // stack of the reader, and the writer and the pretty printer hold to the same bound.
    static constexpr int kMaxDepth = 256;

    // A malformed text: a bad number or \u escape, the end of the text where a value was expected, nesting
    // deeper than kMaxDepth. Other damage only turns the value it was met in into null.
    class ReadError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // What the reader sees next. NULL_ stands for the word null (NULL is taken by the C library).
    enum class Token : uint8_t {
        NONE = 0,
        CURLY_OPEN = 1,
        CURLY_CLOSE = 2,
        SQUARED_OPEN = 3,
        SQUARED_CLOSE = 4,
        COLON = 5,
        COMMA = 6,
        STRING = 7,
        NUMBER = 8,
        TRUE = 9,
        FALSE = 10,
        NULL_ = 11,
    };

    // The first value of the text; whatever follows it is ignored. Numbers come back as 64-bit integers
    // (written without ".", "e" or "E") or doubles, objects and arrays as JsonObject and JsonArray.
    static AnyValue Deserialize(std::string_view json);

    // The compact text: no spaces, no line breaks, members in their order, texts escaped per UTF-16 unit.
    static std::string Serialize(const AnyValue& obj);
    static void Serialize(const AnyValue& obj, std::string& out);
    static void Serialize(const JsonObject& obj, std::string& out);
    static void Serialize(const JsonArray& array, std::string& out);

    // The same compact text written as it goes, without a tree first: a save of thousands of records writes
    // each record's members straight into the text. Appends to `out`, which holds the text once the writer
    // is gone. The caller pairs the Begin and End calls and gives each member of an object its Key first.
    class Writer {
    public:
        explicit Writer(std::string& out);
        ~Writer();
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;

        void BeginObject();
        void EndObject();
        void BeginArray();
        void EndArray();
        void Key(std::string_view key);
        // Written as MiniJson writes the value in a tree: the same text for the same kind of value.
        void Value(const AnyValue& value);
        void Value(const JsonObject& object);
        void Member(std::string_view key, const AnyValue& value) {
            Key(key);
            Value(value);
        }

        // A place in the text, to take back what was written after it (a record that turns out to have
        // nothing to say).
        struct Mark {
            size_t length;
            size_t open;
            bool first;
            bool afterKey;
        };
        Mark Here() const;
        void Back(const Mark& mark);

    private:
        struct Text;
        void BeforeValue();
        void Open(char bracket);
        void Close();

        std::unique_ptr<Text> text_;
        // The brackets open, innermost last; whether the innermost has no member or element yet; whether a key
        // waits for its value.
        std::vector<char> open_;
        bool first_ = true;
        bool afterKey_ = false;
    };
};
