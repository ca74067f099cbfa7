/*
 * Checks the JSON parser from both sides: text it must refuse, with the exact message and
 * position, and text it must accept, with the values read back. Refused text gives a null document
 * and fills an Error, when one is passed, with message, line and column. Accepted text gives a
 * document whose root is walked by name or by index. A nesting limit is tested as well, since
 * brackets alone can make a text arbitrarily deep.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/JsonDocument.h"

using namespace engine;

namespace {

// Lines and columns count from 1, and the message must match in full.
struct BadCase {
    const char* text;
    const char* message;
    int line;
    int column;
};

}  // namespace

TEST(ReflectJsonDocument, RefusesWhatStandardJsonRefusesWithLineAndColumn) {
    // The column marks where the problem shows: for a trailing comma that is the bracket after it,
    // so "[1, 2,]" gives 7, while a number out of range or a lone surrogate is placed at its
    // start. Columns count characters, not bytes: in the case with é, a letter of two bytes, x is
    // at column 9 and not 10. A repeated member name is an error, reported at the second one.
    const BadCase cases[] = {
        {"", "the text holds no value", 1, 1},
        {"  \n ", "the text holds no value", 2, 2},
        {"[1, 2,]", "a trailing ',' before ']'", 1, 7},
        {"{\"a\": 1,}", "a trailing ',' before '}'", 1, 9},
        {"{\"a\": 1 // note\n}", "expected ',' or '}' after a member, found '/'", 1, 9},
        {"{'a': 1}", "expected a member name in quotes, found '''", 1, 2},
        {"{a: 1}", "expected a member name in quotes, found 'a'", 1, 2},
        {"{\"a\" 1}", "expected ':' after the member name, found '1'", 1, 6},
        {"[1 2]", "expected ',' or ']' after an element, found '2'", 1, 4},
        {"[01]", "a number may not start with 0", 1, 3},
        {"[1.]", "a digit must follow '.'", 1, 4},
        {"[-]", "a digit must follow '-'", 1, 3},
        {"[1e]", "a digit must follow the exponent", 1, 4},
        {"[+1]", "expected a value, found '+'", 1, 2},
        {"[.5]", "expected a value, found '.'", 1, 2},
        {"[NaN]", "expected a value, found 'N'", 1, 2},
        {"[1e400]", "the number is out of range", 1, 2},
        {"[tru]", "expected a value, found 't'", 1, 2},
        {"\"abc", "the text ends inside a string", 1, 5},
        {"[\"a\tb\"]", "a control character inside a string must be escaped", 1, 4},
        {"[\"\\x\"]", "unknown escape '\\x'", 1, 4},
        {"[\"\\u12G4\"]", "a \\u escape needs four hexadecimal digits", 1, 5},
        {"[\"\\u12", "the text ends inside a \\u escape", 1, 5},
        {"[\"\\uDC00\"]", "a \\u escape holds a lone low surrogate", 1, 3},
        {"[\"\\uD800x\"]", "a \\u escape holds a high surrogate without its low half", 1, 3},
        {"[\"\\uD800\\u0041\"]", "a \\u escape holds a high surrogate without its low half", 1, 3},
        {"[\"\xC3\x28\"]", "invalid UTF-8 inside a string", 1, 3},
        {"[\"\xE0\x80\xAF\"]", "invalid UTF-8 inside a string", 1, 3},  // overlong '/'
        {"[\"\xED\xA0\x80\"]", "invalid UTF-8 inside a string", 1, 3},  // encoded surrogate
        {"[\"\xC3\"]", "invalid UTF-8 inside a string", 1, 3},
        {"{} {}", "unexpected text after the value", 1, 4},
        {"[1,\n  2,\n  {\"é\": x}]", "expected a value, found 'x'", 3, 9},
        {"{\n \"a\": 1,\n \"b\": 2,\n   \"a\": 3\n}", "duplicate member \"a\"", 4, 4},
        {"[", "the text ends where a value is expected", 1, 2},
        {"{\"a\":", "the text ends where a value is expected", 1, 6},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that no case can pass on the message of the one before.
        JsonDocument::Error error;
        EXPECT_EQ(JsonDocument::Parse(c.text, &error), nullptr) << c.text;
        EXPECT_EQ(error.message, c.message) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_EQ(error.column, c.column) << c.text;
    }
}

TEST(ReflectJsonDocument, ErrorTextNamesLineAndColumn) {
    JsonDocument::Error error;
    ASSERT_EQ(JsonDocument::Parse("[1,\n x]", &error), nullptr);
    EXPECT_EQ(error.Text(), "line 2, column 2: expected a value, found 'x'");
}

TEST(ReflectJsonDocument, NestingIsLimitedInsteadOfExhaustingTheStack) {
    // Exactly kMaxDepth levels must still parse; the limit itself is allowed.
    std::string deep(JsonDocument::kMaxDepth, '[');
    deep += std::string(JsonDocument::kMaxDepth, ']');
    EXPECT_NE(JsonDocument::Parse(deep), nullptr);

    // The brackets are never closed, so a parser that read on would report the end of the text.
    // Getting the depth message shows that it stopped at the limit.
    std::string tooDeep(100000, '[');
    JsonDocument::Error error;
    EXPECT_EQ(JsonDocument::Parse(tooDeep, &error), nullptr);
    EXPECT_EQ(error.message, "nesting deeper than 128 levels");
}

TEST(ReflectJsonDocument, ReadsValuesMembersInOrderAndLines) {
    auto doc = JsonDocument::Parse(
        "\xEF\xBB\xBF{\"b\": [true, false, null],\n"
        " \"a\": {\"x\": -12, \"y\": 2.5, \"z\": 1e2, \"big\": 123456789012345678901},\n"
        " \"t\": \"tab\\there \\u00e9\\ud83d\\ude00 \\/\\\"\"}");
    ASSERT_NE(doc, nullptr);
    const DataValue& root = doc->Root();
    ASSERT_TRUE(root.IsObject());
    ASSERT_EQ(root.Count(), 3u);
    EXPECT_EQ(root.NameAt(0), "b");
    EXPECT_EQ(root.NameAt(1), "a");
    // The three members have indexes 0 to 2. An index past the end gives an empty name and a null
    // value instead of failing.
    EXPECT_EQ(root.NameAt(3), "");
    EXPECT_EQ(root.At(3), nullptr);

    const DataValue* list = root.Find("b");
    ASSERT_TRUE(list && list->IsArray());
    EXPECT_TRUE(list->At(0)->BoolValue());
    EXPECT_TRUE(list->At(1)->IsBool());
    EXPECT_FALSE(list->At(1)->BoolValue());
    EXPECT_TRUE(list->At(2)->IsNull());
    // Elements of an array have no names, so a valid index gives an empty one too.
    EXPECT_EQ(list->NameAt(0), "");

    const DataValue* a = root.Find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Line(), 2);
    EXPECT_TRUE(a->Find("x")->IsInteger());
    EXPECT_EQ(a->Find("x")->IntegerValue(), -12);
    EXPECT_FALSE(a->Find("y")->IsInteger());
    EXPECT_DOUBLE_EQ(a->Find("y")->NumberValue(), 2.5);
    EXPECT_FALSE(a->Find("z")->IsInteger());  // an exponent makes it a fraction-kind number
    EXPECT_DOUBLE_EQ(a->Find("z")->NumberValue(), 100.0);
    // The number has 21 digits and int64_t ends at 9223372036854775807, which has 19, so it is
    // kept as a double.
    EXPECT_FALSE(a->Find("big")->IsInteger());
    EXPECT_DOUBLE_EQ(a->Find("big")->NumberValue(), 123456789012345678901.0);
    EXPECT_EQ(a->Find("missing"), nullptr);

    EXPECT_EQ(root.Find("t")->TextValue(), "tab\there \xC3\xA9\xF0\x9F\x98\x80 /\"");
    // Asking a text for its integer gives 0, so callers that must tell this from a real 0 need to
    // check the kind first.
    EXPECT_EQ(root.Find("t")->IntegerValue(), 0);
}

TEST(ReflectJsonDocument, ScalarsAndEmptyContainersAtTheTop) {
    EXPECT_TRUE(JsonDocument::Parse("null")->Root().IsNull());
    EXPECT_EQ(JsonDocument::Parse(" \"x\" ")->Root().TextValue(), "x");
    EXPECT_EQ(JsonDocument::Parse("-0")->Root().IntegerValue(), 0);
    // The largest int64_t must come back exactly; as a double it would round up to 2^63.
    EXPECT_EQ(JsonDocument::Parse("9223372036854775807")->Root().IntegerValue(), INT64_MAX);
    EXPECT_EQ(JsonDocument::Parse("{}")->Root().Count(), 0u);
    EXPECT_EQ(JsonDocument::Parse("[[], {}]")->Root().At(1)->Count(), 0u);
}
