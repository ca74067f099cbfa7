/*
 * Checks the JSON reader and writer of MiniJson, mostly through tables of input and expected text.
 * Reading turns text into an AnyValue tree, and writing turns such a tree back into compact text.
 * Many tests chain the two and demand that a second write equals the first. Malformed input may
 * end in a value, in nothing or in a ReadError, and the tables fix which of them it is. Nesting is
 * bounded in both directions, and the streaming Writer must produce the same text as the tree.
 */
#include "foundation/MiniJson.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <locale>
#include <random>

#include "engine/crypto/Md5.h"
#include "engine/log/Log.h"
#include "foundation/EnumInfo.h"
#include "foundation/JsonArray.h"
#include "foundation/JsonFormatter.h"
#include "foundation/JsonObject.h"
#include "tests/support/JsonSamples.h"

namespace mini_json_test {
enum class Colour : uint8_t { Red = 0, Green = 1 };
// The values of Marks are bits, so Marks{3} has no name of its own and is written as "A, B".
enum class Marks : int32_t { None = 0, A = 1, B = 2 };
}  // namespace mini_json_test

ENUM_NAMES(mini_json_test::Colour, Red, Green)
ENUM_FLAG_NAMES(mini_json_test::Marks, None, A, B)

namespace {

using namespace mini_json_test;

// A record that is neither object nor array, for the case where the writer has no JSON form to
// use.
struct Crate : RefValue {};

// A number format whose decimal separator is a comma, as on many players' phones.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3 asks for groups of three digits, so a stream under this locale
    // would print 1234567 as 1.234.567. A writer that formats through the global locale would
    // therefore break integers as well as fractions.
    std::string do_grouping() const override { return "\3"; }
};

// One member of each simple kind. 0.1f must come out as 0.1, without the digits that widening it
// to double would show, and 2.0 comes out as 2.
JsonObjectPtr SixMembers() {
    auto object = std::make_shared<JsonObject>();
    object->Set("k1", 5);
    object->Set("k2", 0.1f);
    object->Set("k3", 2.0);
    object->Set("k4", true);
    object->Set("k5", nullptr);
    object->Set("k6", "x/y");
    return object;
}

TEST(MiniJsonTest, WritesCompactTextWhateverTheLocale) {
    const std::string expected = R"({"k1":5,"k2":0.1,"k3":2,"k4":true,"k5":null,"k6":"x/y"})";
    EXPECT_EQ(SixMembers()->ToJson(), expected);

    // The new locale takes ownership of the facet and deletes it with its last copy, so no delete
    // is needed here. The call returns the old global locale, which is put back below.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // The C library's own locale too, where the machine has one with a decimal comma.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name)) break;
    // The text is made while the foreign locales are active and compared only after both are
    // restored, so a mismatch is reported under the normal locale.
    const std::string written = SixMembers()->ToJson();
    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previous);
    EXPECT_EQ(written, expected);
}

TEST(MiniJsonTest, EscapesTextPerUtf16Unit) {
    struct Case {
        std::string text;
        std::string written;
    };
    // Characters outside the BMP become two escapes: U+1F600 less 0x10000 is 0xF600, whose upper
    // ten bits 0x3D give d83d and whose lower ten bits 0x200 give de00. A sequence cut short
    // becomes one replacement character, while an encoded surrogate half or an overlong form gives
    // one for each byte. Some literals are split in two because a hex escape would swallow a
    // following letter such as b.
    const Case cases[] = {
        {"\xC3\xA9", R"("\u00e9")"},                                // é
        {"\x0B", R"("\u000b")"},                                    // vertical tab has no short escape
        {"\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},                  // outside the BMP: both halves
        {"\xE2\x82\xAC", R"("\u20ac")"},                            // €
        {"\"\\/\b\t\n\f\r", R"("\"\\/\b\t\n\f\r")"},                // the short escapes; / stays
        {std::string("\0\x1F\x7F", 3), R"("\u0000\u001f\u007f")"},  // other controls and DEL
        {" ~plain text", R"(" ~plain text")"},                      //
        {"a\xFF"
         "b",
         R"("a\ufffdb")"},        // not UTF-8 at all
        {"\xC3", R"("\ufffd")"},  // cut short at the end
        {"\xE2\x82"
         "x",
         R"("\ufffdx")"},                             // cut short in the middle
        {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},  // an encoded surrogate half
        {"\xC0\xAF", R"("\ufffd\ufffd")"},            // overlong "/"
    };
    for (const Case& c : cases)
        EXPECT_EQ(MiniJson::Serialize(c.text), c.written) << c.written;
}

// Broken bytes are read as the writer writes them, so two keys that differ only in broken bytes are one key from
// the first read on, and writing what was read gives a text that reads back to itself.
TEST(MiniJsonTest, ReadsIllFormedUtf8AsTheReplacementCharacter) {
    // The bytes CA and C8 are both read as U+FFFD, so the first two members get the same key. The
    // later value 2 wins, and two members are left out of three.
    AnyValue value = MiniJson::Deserialize("{\"a\xCA\":1,\"a\xC8\":2,\"\xC3\xA9\xFF\":3}");
    const std::string written = MiniJson::Serialize(value);
    EXPECT_EQ(written, R"({"a\ufffd":2,"\u00e9\ufffd":3})");
    EXPECT_EQ(MiniJson::Serialize(MiniJson::Deserialize(written)), written);
    // The fuzzer's find: two keys whose broken bytes differ, so the first write named one key twice.
    std::ifstream found(std::string(TOWN_FIXTURES_DIR) + "/json/keys-differing-in-broken-bytes.json", std::ios::binary);
    const std::string input((std::istreambuf_iterator<char>(found)), std::istreambuf_iterator<char>());
    // A fixture that could not be opened would give an empty text, which would test nothing of the
    // find; this stops with a clear failure instead.
    ASSERT_FALSE(input.empty());
    const std::string once = MiniJson::Serialize(MiniJson::Deserialize(input));
    EXPECT_EQ(MiniJson::Serialize(MiniJson::Deserialize(once)), once);

    const AnyValue text = MiniJson::Deserialize("\"\xE2\x82x\"");
    ASSERT_NE(text.String(), nullptr);
    // EF BF BD is U+FFFD in UTF-8. The two bytes of the unfinished character give one of them, and
    // the x after it is kept.
    EXPECT_EQ(*text.String(), "\xEF\xBF\xBDx");
}

TEST(MiniJsonTest, WritesOtherKindsAsTheirText) {
    struct Case {
        AnyValue value;
        std::string written;
    };
    // Doubles are written with up to 15 significant digits and floats with up to 7, as the two
    // thirds show. Large and tiny values switch to an exponent with a sign and at least two
    // digits. NaN and the infinities become null, because JSON has no number for them.
    const Case cases[] = {
        {AnyValue(1.5e20), "1.5E+20"},
        {AnyValue(1.0 / 3.0), "0.333333333333333"},
        {AnyValue(0.00001), "1E-05"},
        {AnyValue(2e15), "2E+15"},
        {AnyValue(-0.5), "-0.5"},
        {AnyValue(1.0f / 3.0f), "0.3333333"},
        {AnyValue(1.5e7f), "1.5E+07"},
        {AnyValue(std::numeric_limits<double>::quiet_NaN()), "null"},
        {AnyValue(std::numeric_limits<double>::infinity()), "null"},
        {AnyValue(-std::numeric_limits<float>::infinity()), "null"},
        {AnyValue(int8_t{-128}), "-128"},
        {AnyValue(uint8_t{255}), "255"},
        {AnyValue(int16_t{-32768}), "-32768"},
        {AnyValue(uint32_t{4294967295u}), "4294967295"},
        {AnyValue(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {AnyValue(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {AnyValue(false), "false"},
        {AnyValue(U'\u00e9'), R"("\u00e9")"},
        {AnyValue(U'"'), R"("\"")"},
        {AnyValue(Colour::Green), R"("Green")"},
        {AnyValue(Marks{3}), R"("A, B")"},
        {AnyValue(std::make_shared<JsonArray>()), "[]"},
        {AnyValue(std::make_shared<Crate>()), R"("Crate")"},  // another record: the text of its class's name
        {AnyValue(std::make_shared<JsonObject>()), "{}"},
        {AnyValue(std::make_shared<JsonArray>(JsonArray{1, "a", nullptr, JsonArray::FromJson("[]")})),
         R"([1,"a",null,[]])"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MiniJson::Serialize(c.value), c.written) << c.written;
}

TEST(MiniJsonTest, EveryNumberWrittenReadsBack) {
    auto object = std::make_shared<JsonObject>();
    // The values are chosen for the exponent form, for both ends of the double range and for the
    // numbers that are written as null.
    object->Set("coins", 2e15);
    object->Set("tiny", 1e-5);
    object->Set("huge", 1e20);
    object->Set("hugeSingle", 1e20f);
    object->Set("tinySingle", 1e-5f);
    object->Set("max", std::numeric_limits<double>::max());
    object->Set("lowest", std::numeric_limits<double>::lowest());
    object->Set("nan", std::numeric_limits<double>::quiet_NaN());
    object->Set("up", std::numeric_limits<double>::infinity());
    object->Set("down", -std::numeric_limits<float>::infinity());
    object->Set("name", "farm");
    object->Set("level", 3);

    const std::string text = object->ToJson();
    JsonObjectPtr back;
    // The result is assigned to a variable declared outside, because the macro wraps its statement
    // in a block of its own.
    ASSERT_NO_THROW(back = JsonObject::FromJson(text)) << text;
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(back->Count(), object->Count());
    EXPECT_EQ(*back->Find("coins")->Get<double>(), 2e15);
    EXPECT_EQ(*back->Find("tiny")->Get<double>(), 1e-5);
    EXPECT_EQ(*back->Find("huge")->Get<double>(), 1e20);
    // 1e20f is written as 1E+20 and reads as the double 1e20, which is not exactly the widened
    // float. Narrowing it again gives the original, so floats are compared after the cast.
    EXPECT_EQ(static_cast<float>(*back->Find("hugeSingle")->Get<double>()), 1e20f);
    EXPECT_EQ(static_cast<float>(*back->Find("tinySingle")->Get<double>()), 1e-5f);
    // Fifteen digits round the largest double up to 1.79769313486232E+308, which lies beyond the
    // range. It comes back exactly because the reader clamps a number that is too large to the
    // largest double.
    EXPECT_EQ(*back->Find("max")->Get<double>(), std::numeric_limits<double>::max());
    EXPECT_EQ(*back->Find("lowest")->Get<double>(), std::numeric_limits<double>::lowest());
    for (const char* key : {"nan", "up", "down"}) {
        ASSERT_TRUE(back->ContainsKey(key)) << key;
        // The key survives with a null value, so ContainsKey is true while Get falls back to its
        // default.
        EXPECT_TRUE((*back)[key].IsNone()) << key;
        EXPECT_EQ(back->Get(key, 7), AnyValue(7)) << key;
    }
    EXPECT_EQ(back->Get("name"), AnyValue("farm"));
    // The member was set as an int, but whole numbers are read as Int64, hence the type of the
    // expected value.
    EXPECT_EQ(back->Get("level"), AnyValue(int64_t{3}));
    EXPECT_EQ(back->ToJson(), text);
}

// What a text reads as, in one line: the compact text of the value, "nothing" or "failure".
std::string Outcome(const std::function<AnyValue()>& read) {
    // Only ReadError counts as a failure. Another exception would leave this function and fail the
    // test that called it.
    try {
        AnyValue value = read();
        // A literal null and a refused text both give none, so neither can be told apart here;
        // both are "nothing".
        return value.IsNone() ? "nothing" : MiniJson::Serialize(value);
    } catch (const MiniJson::ReadError&) {
        return "failure";
    }
}

// The three entry points differ on purpose in this table: an empty text is nothing to the object
// reader but a failure to the other two. The end of the text matters as well: an object or array
// that breaks off directly after a digit fails, while one with a space after the digit gives
// nothing.
TEST(MiniJsonTest, ReadsLeniently) {
    struct Case {
        const char* reader;
        std::string text;
        std::string outcome;
    };
    // To trace {"a":{"b":x y},"c":2}: x is read as null, then y is no key, so the inner object
    // becomes null and reading goes on behind y. The next brace, meant for the inner object, now
    // closes the outer one, and "c" is never reached. In [{"a":x y} 5] the leftover brace is read
    // as one more null element before the 5.
    const Case cases[] = {
        {"object", "", "nothing"},
        {"object", "   ", "nothing"},
        {"object", "[1]", "nothing"},
        {"object", "{}", "{}"},
        {"object", R"({"a":1} trailing)", R"({"a":1})"},
        {"object", R"({"a":1)", "failure"},
        {"object", R"({"a":1 )", "nothing"},
        {"object", R"({"a":1 "b":2})", R"({"a":1,"b":2})"},
        {"object", R"({,"a":1,,,"b":2,})", R"({"a":1,"b":2})"},
        {"object", R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
        {"object", R"({"a":word,"b":2})", R"({"a":null,"b":2})"},
        {"object", R"({"a" 1})", "nothing"},
        {"object", R"({a:1})", "nothing"},
        {"object", R"({1:2} )", "nothing"},
        {"object", R"({word})", "nothing"},
        // A nested failure becomes null and the reading goes on from where the nested value stopped.
        {"object", R"({"a":{"b":x},"c":2})", R"({"a":{"b":null},"c":2})"},
        {"object", R"({"a":{"b":x y},"c":2})", R"({"a":null})"},
        {"object", R"({"a":[1,x],"c":2})", "nothing"},
        {"array", R"([{"a":x y} 5])", "[null,null,5]"},
        {"object", R"({"a":1,"b":NaN,"c":Infinity,"d":-Infinity})", R"({"a":1,"b":null,"c":null,"d":null})"},
        {"array", "", "failure"},
        {"array", "{}", "nothing"},
        {"array", "[1,,2,]", "[1,2]"},
        {"array", "[1 2]", "[1,2]"},
        {"array", "[1,word]", "nothing"},
        {"array", "[1:2]", "nothing"},
        {"array", "[:]", "nothing"},
        {"array", "[true,false,null]", "[true,false,null]"},
        {"array", "[\"a\",{\"b\":[]}]", "[\"a\",{\"b\":[]}]"},
        {"array", "[1", "failure"},
        {"array", "[1 ", "nothing"},
        {"value", "12", "12"},
        {"value", "12.0", "12"},
        {"value", "-0.5", "-0.5"},
        {"value", "1e5", "100000"},
        {"value", "1E+20", "1E+20"},
        {"value", "1E-05", "1E-05"},
        {"value", "-.5", "-0.5"},
        {"value", "5.", "5"},
        {"value", "007", "7"},
        {"value", "99999999999999999999", "1E+20"},
        {"value", "-9223372036854775808", "-9223372036854775808"},
        {"value", "1e400", "1.79769313486232E+308"},
        {"value", "-1e400", "-1.79769313486232E+308"},
        {"value", "1e-400", "0"},
        {"value", "12abc", "failure"},
        {"value", "-", "failure"},
        {"value", "1.2.3", "failure"},
        {"value", "1e", "failure"},
        {"value", "1e+", "failure"},
        {"value", ".", "nothing"},
        {"value", "0x10", "failure"},
        {"value", "-NaN", "failure"},
        {"value", "inf", "nothing"},
        {"value", "nan", "nothing"},
        {"value", "TRUE", "nothing"},
        {"value", "}", "nothing"},
        {"value", "", "failure"},
        {"value", " ", "nothing"},
    };
    for (const Case& c : cases) {
        const std::string reader = c.reader;
        // The return type is spelled out because the branches return different types, which all
        // have to convert to AnyValue.
        const std::string outcome = Outcome([&]() -> AnyValue {
            if (reader == "object") return JsonObject::FromJson(c.text);
            if (reader == "array") return JsonArray::FromJson(c.text);
            return MiniJson::Deserialize(c.text);
        });
        EXPECT_EQ(outcome, c.outcome) << c.reader << " " << c.text;
    }
}

TEST(MiniJsonTest, NumbersReadAsInt64OrDouble) {
    EXPECT_EQ(MiniJson::Deserialize("12").kind(), AnyValue::Kind::Int64);
    EXPECT_EQ(MiniJson::Deserialize("-7").kind(), AnyValue::Kind::Int64);
    // The notation decides the kind, not the value: a point or an exponent gives a Double even
    // when the number is whole. Digits alone give an Int64 unless they exceed its range, as the
    // twenty nines do.
    EXPECT_EQ(MiniJson::Deserialize("12.0").kind(), AnyValue::Kind::Double);
    EXPECT_EQ(MiniJson::Deserialize("1e5").kind(), AnyValue::Kind::Double);
    EXPECT_EQ(MiniJson::Deserialize("99999999999999999999").kind(), AnyValue::Kind::Double);
    EXPECT_TRUE(std::isnan(*MiniJson::Deserialize("NaN").Get<double>()));
    EXPECT_EQ(*MiniJson::Deserialize("-Infinity").Get<double>(), -std::numeric_limits<double>::infinity());
    // Infinity counts as an element when read, although writing the array would turn it into null.
    EXPECT_EQ(MiniJson::Deserialize("[Infinity]").RefAs<JsonArray>()->Count(), 1u);
}

TEST(MiniJsonTest, ReadsTextEscapes) {
    struct Case {
        std::string text;
        std::string read;  // "failure" when the text is malformed
    };
    const Case cases[] = {
        {R"("a\/b")", "a/b"},
        {R"("a\qb")", "ab"},
        {"\"a\\\xC3\xA9"
         "b\"",
         "ab"},  // an unknown escape drops the whole character
        {R"("\u00e9")", "\xC3\xA9"},
        {R"("\u00E9")", "\xC3\xA9"},
        {R"("\"\\\b\f\n\r\t")", "\"\\\b\f\n\r\t"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\ud83dx")", "\xEF\xBF\xBDx"},
        {R"("\ude00\ud83d")", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {R"("\ud83d\u0041")",
         "\xEF\xBF\xBD"
         "A"},
        {R"("\u0000")", std::string(1, '\0')},
        {"\"tab\tand\nline\"", "tab\tand\nline"},
        {R"("unterminated)", "unterminated"},
        {R"("ends in \)", "ends in "},
        {R"("\u00)", "failure"},
        {R"("\u00zz")", "failure"},
        {R"("\ud83d\uzzzz")", "failure"},
    };
    for (const Case& c : cases) {
        std::string read;
        try {
            AnyValue value = MiniJson::Deserialize(c.text);
            // String gives null for a value of another kind, so that case is named instead of
            // dereferenced.
            read = value.String() ? *value.String() : "not a text";
        } catch (const MiniJson::ReadError&) {
            read = "failure";
        }
        EXPECT_EQ(read, c.read) << c.text;
    }
}

TEST(MiniJsonTest, TextRoundTripsThroughEscapes) {
    // Holds both kinds of escape, a control character, and letters of two, three and four bytes in
    // UTF-8.
    const std::string text = "quote \" slash / back \\ \x01 \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 end";
    EXPECT_EQ(*MiniJson::Deserialize(MiniJson::Serialize(text)).String(), text);
}

// Nested(2, "null") gives [[null]]; the depth counts the brackets, not the value inside.
std::string Nested(int depth, const std::string& inner = "") {
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

TEST(MiniJsonTest, NestingDeeperThanTheBoundIsAReadFailure) {
    // The bound is inclusive: 256 levels are read and 257 are refused.
    EXPECT_NO_THROW(MiniJson::Deserialize(Nested(MiniJson::kMaxDepth)));
    try {
        // Written out instead of EXPECT_THROW because the message is checked too. It holds the
        // number 256 as text, so a change of kMaxDepth also needs a change here.
        MiniJson::Deserialize(Nested(MiniJson::kMaxDepth + 1));
        ADD_FAILURE() << "read a text nested too deep";
    } catch (const MiniJson::ReadError& error) {
        EXPECT_NE(std::string(error.what()).find("nested deeper than 256 levels"), std::string::npos) << error.what();
    }
    // Far deeper than any stack would hold, objects and arrays mixed.
    std::string deep;
    // Nothing is closed again, so the reader has to give up on the way down. Even rounds open an
    // object with a key, odd rounds an array.
    for (int i = 0; i < 200000; ++i)
        deep += i % 2 ? "[" : "{\"k\":";
    // Too much depth ends the whole read. It is not turned into null on an outer level, as other
    // nested failures in the table above are.
    EXPECT_THROW(MiniJson::Deserialize(deep), MiniJson::ReadError);
    EXPECT_THROW(JsonObject::FromJson(deep), MiniJson::ReadError);
}

TEST(MiniJsonTest, WriterStopsAtTheSameBound) {
    auto root = std::make_shared<JsonArray>();
    JsonArrayPtr inner = root;
    // The root is already the first level, so counting starts at 1 and the loop adds 255 arrays to
    // reach 256.
    for (int i = 1; i < MiniJson::kMaxDepth; ++i) {
        auto next = std::make_shared<JsonArray>();
        inner->Add(next);
        inner = next;
    }
    engine::LogCapture log;
    // Exactly at the bound the text is complete and nothing is logged.
    EXPECT_EQ(root->ToJson(), Nested(MiniJson::kMaxDepth));
    EXPECT_TRUE(log.Errors().empty());

    // This array is level 257. The writer puts null in its place and logs one error, and the
    // levels above are still closed properly.
    inner->Add(std::make_shared<JsonArray>());
    EXPECT_EQ(root->ToJson(), Nested(MiniJson::kMaxDepth, "null"));
    EXPECT_EQ(log.Errors().size(), 1u);

    // A tree that holds itself ends too instead of recursing for ever.
    auto loop = std::make_shared<JsonObject>();
    // The object now owns itself through its shared pointer, so its count could not fall to zero.
    // Clear breaks the ring once the text has been taken.
    loop->Set("self", loop);
    log.Clear();
    const std::string text = loop->ToJson();
    loop->Clear();
    // Each of the 256 levels adds the nine characters of {"self":} and the innermost value is
    // null, four more: 256 * 9 + 4 = 2308.
    EXPECT_EQ(text.size(), MiniJson::kMaxDepth * std::string(R"({"self":})").size() + 4);
    EXPECT_EQ(log.Errors().size(), 1u);
}

// Damaged saves and replies must give a value or a read failure, never a crash or a hang.
TEST(MiniJsonTest, SurvivesGarbledText) {
    // The seed touches each kind of value, nested empty containers, escapes and a surrogate pair,
    // so a small edit can damage any of them.
    const std::string seed =
        R"({"it":{"c":[1,2.5,-3e4,"t\u00e9xt\n",true,false,null],"n":{"a":{"b":[{},[]]}}},"k":"v\\\"",)"
        R"("f":NaN,"g":-Infinity,"h":"\ud83d\ude00"} )";
    // Mostly characters that mean something to the reader, plus single bytes that are not valid
    // UTF-8 on their own.
    const std::string alphabet = "{}[],:\"\\ \t\nu0123456789abcdefABCDEF.eE+-tnfrNaIy'/\xC3\xA9\xF0\xFF";
    // The fixed seed repeats the same edits in each run. The engine's output is set by the C++
    // standard, and taking remainders instead of using a distribution keeps the sequence equal
    // across standard libraries.
    std::mt19937 random(12345);
    for (int round = 0; round < 20000; ++round) {
        std::string text = seed;
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e) {
            // The position may equal the size, which suits inserting and resizing; replacing needs
            // a character that exists, hence its check. Adding 1 also keeps the remainder defined
            // once a cut has left the text empty.
            const size_t at = random() % (text.size() + 1);
            switch (random() % 4) {
                case 0:
                    if (at < text.size()) text.erase(at, 1 + random() % 4);
                    break;
                case 1:
                    text.insert(at, 1, alphabet[random() % alphabet.size()]);
                    break;
                case 2:
                    if (at < text.size()) text[at] = alphabet[random() % alphabet.size()];
                    break;
                default:
                    text.resize(at);
                    break;
            }
        }
        try {
            // A ReadError is an accepted outcome for damaged text, so the test goes on with the
            // next round.
            AnyValue value = MiniJson::Deserialize(text);
            const std::string written = MiniJson::Serialize(value);
            // Whatever was read writes out as text that reads again to the same text.
            EXPECT_EQ(MiniJson::Serialize(MiniJson::Deserialize(written)), written) << text;
        } catch (const MiniJson::ReadError&) {
        }
        (void)JsonFormatter::prettyPrint(text);
    }
}

}  // namespace

// The benchmarks' two big texts: a profile-like one and a mixed one with deep chains, escapes, letters of every
// UTF-8 length and doubles of up to 17 digits. What is written after reading our own text is that text again,
// and the text itself is pinned by its digest, taken from the writer before it was made faster: saves are
// compared by text, so not one byte of it may move.
TEST(MiniJsonTest, BigTextsWriteTheSameTextAfterReadingTheirOwnWrite) {
    const struct {
        const char* name;
        std::string text;
        const char* digest;
    } cases[] = {
        {"profile-like", testsupport::ProfileLikeJson(), "da76403e7f46e7dac9a4bd4f0f79f4df"},
        {"mixed", testsupport::MixedJson(), "c68a76f858351d326d4e53a90d0aef5f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sample may be spaced or escaped differently from the writer's style, so its first
        // write is the reference and not the sample itself.
        const std::string first = MiniJson::Serialize(MiniJson::Deserialize(c.text));
        // Comparing two writes alone would miss a change that affects both in the same way; the
        // digest catches it.
        EXPECT_EQ(engine::Md5::Hex(first), c.digest);
        const std::string second = MiniJson::Serialize(MiniJson::Deserialize(first));
        // EXPECT_TRUE keeps two very large texts out of the failure message, which EXPECT_EQ would
        // print.
        EXPECT_TRUE(second == first) << "the second write differs from the first";
    }
}

// The writer that saves use writes, value for value, the text of the tree the same calls would build; what is
// taken back leaves no trace, commas included.
TEST(MiniJsonTest, TheWriterWritesTheTextOfTheTree) {
    // Holds the members in the order of the Writer calls below, because the order of insertion is
    // the order of the text.
    JsonObject tree;
    tree.Set("id", uint16_t{47});
    tree.Set("x", 0.5f);
    tree.Set("c", 12.25);
    tree.Set("name", std::string("a \"b\"\n\xc3\xa9"));
    tree.Set("on", true);
    auto inner = std::make_shared<JsonObject>();
    inner->Set("n", -3);
    tree.Set("cm", inner);
    tree.Set("list", std::make_shared<JsonArray>(std::vector<int>{1, 2}));
    tree.Set("none", AnyValue());

    // The text is not empty at the start, which shows that the Writer appends and that Back does
    // not cut into what stood there before.
    std::string text = "kept:";
    {
        MiniJson::Writer out(text);
        out.BeginObject();
        out.Member("id", uint16_t{47});
        out.Member("x", 0.5f);
        // The mark is taken after two members. Going back to it drops the key, the array still
        // open and its value, and the Writer must also know again that it is inside the object, so
        // that "c" follows with a comma.
        const MiniJson::Writer::Mark empty = out.Here();
        out.Key("gone");
        out.BeginArray();
        out.Value(1);
        out.Back(empty);
        out.Member("c", 12.25);
        out.Member("name", std::string("a \"b\"\n\xc3\xa9"));
        out.Member("on", true);
        out.Key("cm");
        out.Value(*inner);
        out.Key("list");
        out.BeginArray();
        // Here the mark stands before the first element. After going back, the next value is the
        // first again and must get no comma, so the list reads [1,2] and not [,1,2].
        const MiniJson::Writer::Mark first = out.Here();
        out.Value(0);
        out.Back(first);
        out.Value(1);
        out.Value(2);
        out.EndArray();
        out.Member("none", AnyValue());
        out.EndObject();
    }
    EXPECT_EQ(text, "kept:" + tree.ToJson());
}
