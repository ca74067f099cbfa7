/*
 * Checks conversions of loosely typed values. One table of conversions is run twice, first under
 * the locale in force and then under one with decimal commas, and must give the same results both
 * times. Further tests cover absent values, records and their base classes, CastNew, which makes a
 * new value instead of returning a default, and the names of kinds. Enumerations convert through
 * their registered tables, so the macros must stay at global scope after the types.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <locale>
#include <vector>

#include "engine/log/Log.h"
#include "foundation/Extensions.h"

namespace cast_test {
// One byte of storage and gaps between the members separate two cases: 7 fits but has no name,
// while 300 and -1 do not fit.
enum class Order : uint8_t { First = 0, Second = 1, Spare = 200 };
enum class Paint : int32_t { None = 0, Red = 1, Blue = 2 };

struct Base : RefValue {};
struct Derived : Base {};
// Unrelated to Base except through RefValue, so a cast between the two must fail.
struct Other : RefValue {};
}  // namespace cast_test

ENUM_NAMES(cast_test::Order, First, Second, Spare)
ENUM_FLAG_NAMES(cast_test::Paint, None, Red, Blue)

namespace {

using namespace cast_test;

// Makes a readable failure message from the kind and the text of a value; "?" appears where a
// value has no text form, as with a record.
std::string Describe(const AnyValue& v) {
    return v.KindName() + " " + Extensions::Cast<std::string>(v, "?");
}

// The conversion is stored as a function and runs only when the row is checked, so one vector can
// hold rows for different targets.
struct CastRow {
    std::string label;
    std::function<AnyValue()> actual;
    AnyValue expected;
};

// The target type is fixed at compile time by T. Wrapping result and expectation in AnyValue gives
// all rows the same form, whatever T is.
template <class T>
CastRow Row(std::string label, AnyValue input, T def, T expected) {
    return {std::move(label), [input, def] { return AnyValue(Extensions::Cast<T>(input, def)); }, AnyValue(expected)};
}

// Here the target is a value known only at run time, and the default may be of another kind than
// the target: casting 5 to Ref gives back the text "def".
CastRow RunTimeRow(std::string label, AnyValue input, AnyValue::Type target, AnyValue def, AnyValue expected) {
    return {std::move(label), [input, target, def] { return Extensions::Cast(input, target, def); },
            std::move(expected)};
}

std::vector<CastRow> CastRows() {
    // One record serves all rows that need it, so the cast to Ref can be checked to return this
    // very object.
    const auto object = std::make_shared<Other>();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Halfway between the largest float and 2^128, the next step a float's exponent range does not have.
    const double floatHalfway = std::numeric_limits<float>::max() + std::ldexp(1.0, 127 - 24);
    // The kind alone does not tell which enumeration is meant, so the type also carries the table.
    const AnyValue::Type orderKind{AnyValue::Kind::Enum, &EnumInfo::Of<Order>()};
    const AnyValue second = Order::Second;
    const AnyValue spare = Order::Spare;
    using S = std::string;
    // Where the expected value equals the default, the row expects a refusal. Rounding comes
    // before the range check: 2147483647.5 goes to the even 2147483648 and is refused, while
    // -2147483648.5 goes to -2147483648 and fits. In the same way 255.5 becomes 256, too much for
    // a byte, but -0.4 becomes 0. In texts for floats a comma is a group separator wherever it
    // stands, so "1,5" is 15. Texts for integers accept none.
    return {
        // Floats to integers round half to even and refuse what the target cannot hold.
        Row<int>("3.5 -> int", 3.5, -99, 4),
        Row<int>("2.5 -> int", 2.5, -99, 2),
        Row<int>("-2.5 -> int", -2.5, -99, -2),
        Row<int>("-3.5 -> int", -3.5, -99, -4),
        Row<int>("0.5 -> int", 0.5, -99, 0),
        Row<int>("float 1.5 -> int", 1.5f, -99, 2),
        Row<int>("2147483647.4 -> int", 2147483647.4, -99, 2147483647),
        Row<int>("2147483647.5 -> int", 2147483647.5, -99, -99),
        Row<int>("-2147483648.5 -> int", -2147483648.5, -99, INT32_MIN),
        Row<int>("NaN -> int", nan, -99, -99),
        Row<int>("Infinity -> int", std::numeric_limits<double>::infinity(), -99, -99),
        Row<int64_t>("9.3e18 -> long", 9.3e18, -99, -99),
        Row<int64_t>("9.2e18 -> long", 9.2e18, -99, 9'200'000'000'000'000'000),
        Row<uint64_t>("1.8446744073709552e19 -> ulong", 1.8446744073709552e19, 7, 7),
        Row<uint8_t>("255.5 -> byte", 255.5, 7, 7),
        Row<uint8_t>("-0.4 -> byte", -0.4, 7, 0),
        // Integers keep their value or fail.
        Row<int>("5e9 -> int", int64_t{5'000'000'000}, -99, -99),
        Row<int>("long -5 -> int", int64_t{-5}, -99, -5),
        Row<uint8_t>("-1 -> byte", -1, 7, 7),
        Row<uint8_t>("255 -> byte", 255, 7, 255),
        Row<uint8_t>("256 -> byte", 256, 7, 7),
        Row<int64_t>("2^63 -> long", uint64_t{1} << 63, -99, -99),
        Row<uint64_t>("-1 -> ulong", -1, 7, 7),
        Row<int16_t>("true -> short", true, -99, 1),
        Row<int>("char A -> int", U'A', -99, 65),
        Row<int>("member Second -> int", second, -99, 1),
        Row<int>("object -> int", object, -99, -99),
        // Texts to integers: white space and a sign only.
        Row<int>("\" 12 \" -> int", " 12 ", -99, 12),
        Row<int>("\"+12\" -> int", "+12", -99, 12),
        Row<int>("\"12.0\" -> int", "12.0", -99, -99),
        Row<int>("\"1,000\" -> int", "1,000", -99, -99),
        Row<int>("\"1e3\" -> int", "1e3", -99, -99),
        Row<uint8_t>("\"-1\" -> byte", "-1", 7, 7),
        // Texts to floats: invariant point, group separators, exponent.
        Row<double>("\"1.5\" -> double", "1.5", -99.0, 1.5),
        Row<double>("\"1,5\" -> double", "1,5", -99.0, 15.0),
        Row<double>("\"1,000\" -> double", "1,000", -99.0, 1000.0),
        Row<double>("\"1.5e3\" -> double", "1.5e3", -99.0, 1500.0),
        Row<double>("\" -0.25 \" -> double", " -0.25 ", -99.0, -0.25),
        Row<double>("\"abc\" -> double", "abc", -99.0, -99.0),
        Row<double>("\"Infinity\" -> double", "Infinity", -99.0, std::numeric_limits<double>::infinity()),
        Row<float>("\"1e39\" -> float", "1e39", -99.0f, -99.0f),
        Row<float>("\"0.1\" -> float", "0.1", -99.0f, 0.1f),
        Row<double>("int 3 -> double", 3, -99.0, 3.0),
        Row<double>("true -> double", true, -99.0, 1.0),
        Row<double>("member -> double", second, -99.0, -99.0),
        Row<double>("char -> double", U'A', -99.0, -99.0),
        Row<float>("1e300 -> float", 1e300, 0.0f, std::numeric_limits<float>::infinity()),
        Row<float>("-1e300 -> float", -1e300, 0.0f, -std::numeric_limits<float>::infinity()),
        Row<float>("below float max + half a step -> float", std::nextafter(floatHalfway, 0.0), 0.0f,
                   std::numeric_limits<float>::max()),
        Row<float>("float max + half a step -> float", floatHalfway, 0.0f, std::numeric_limits<float>::infinity()),
        Row<float>("double 0.1 -> float", 0.1, 0.0f, 0.1f),
        // Booleans.
        Row<bool>("\"true\" -> bool", "true", false, true),
        Row<bool>("\"TRUE\" -> bool", "TRUE", false, true),
        Row<bool>("\" True \" -> bool", " True ", false, true),
        Row<bool>("\"False\" -> bool", "False", true, false),
        Row<bool>("\"yes\" -> bool", "yes", false, false),
        Row<bool>("\"yes\" -> bool, default true", "yes", true, true),
        Row<bool>("\"1\" -> bool", "1", true, true),
        Row<bool>("int 2 -> bool", 2, false, true),
        Row<bool>("0.0 -> bool", 0.0, true, false),
        Row<bool>("char -> bool", U'x', true, true),
        // Texts.
        Row<S>("long 5 -> text", int64_t{5}, "def", "5"),
        Row<S>("-7 -> text", -7, "def", "-7"),
        Row<S>("1.5 -> text", 1.5, "def", "1.5"),
        Row<S>("float 0.1 -> text", 0.1f, "def", "0.1"),
        Row<S>("1e20 -> text", 1e20, "def", "1E+20"),
        Row<S>("true -> text", true, "def", "True"),
        Row<S>("object -> text", object, "def", "def"),
        Row<S>("member -> text", second, "def", "Second"),
        Row<S>("flags -> text", Paint{3}, "def", "Red, Blue"),
        Row<S>("unnamed member -> text", Order{7}, "def", "7"),
        Row<S>("char -> text", U'\u00e9', "def", "\u00e9"),
        Row<char32_t>("\"x\" -> char", "x", U'?', U'x'),
        Row<char32_t>("\"xy\" -> char", "xy", U'?', U'?'),
        Row<char32_t>("65 -> char", 65, U'?', U'A'),
        // Enumerations by name, by number and by value.
        Row<Order>("\"Second\" -> Order", "Second", Order::Spare, Order::Second),
        Row<Order>("\" Second \" -> Order", " Second ", Order::Spare, Order::Second),
        Row<Order>("\"second\" -> Order", "second", Order::Spare, Order::Spare),
        Row<Order>("\"1\" -> Order", "1", Order::Spare, Order::Second),
        Row<Order>("\"7\" -> Order", "7", Order::Spare, Order{7}),
        Row<Order>("\"300\" -> Order", "300", Order::Spare, Order::Spare),
        Row<Order>("int 1 -> Order", 1, Order::Spare, Order::Second),
        Row<Order>("int 300 -> Order", 300, Order::Spare, Order::Spare),
        Row<Order>("int -1 -> Order", -1, Order::Spare, Order::Spare),
        Row<Order>("double 1.0 -> Order", 1.0, Order::Spare, Order::Spare),
        Row<Order>("true -> Order", true, Order::Spare, Order::Second),
        Row<Order>("member -> Order", second, Order::First, Order::Second),
        Row<Order>("object -> Order", object, Order::Spare, Order::Spare),
        Row<Paint>("\"Red, Blue\" -> Paint", "Red, Blue", Paint::None, Paint{3}),
        Row<Paint>("\"Red, Green\" -> Paint", "Red, Green", Paint::None, Paint::None),
        // By run-time kind: enumerations from numbers only.
        RunTimeRow("run-time \"Second\" -> Order", "Second", orderKind, spare, spare),
        RunTimeRow("run-time 1 -> Order", 1, orderKind, spare, second),
        RunTimeRow("run-time 300 -> Order", 300, orderKind, spare, spare),
        RunTimeRow("run-time 1.0 -> Order", 1.0, orderKind, spare, spare),
        RunTimeRow("run-time \"12\" -> Int32", "12", {AnyValue::Kind::Int32}, -99, 12),
        RunTimeRow("run-time 2.5 -> Int64", 2.5, {AnyValue::Kind::Int64}, -99, int64_t{2}),
        RunTimeRow("run-time 5 -> String", 5, {AnyValue::Kind::String}, "def", "5"),
        RunTimeRow("run-time \"1,5\" -> Double", "1,5", {AnyValue::Kind::Double}, -99.0, 15.0),
        RunTimeRow("run-time object -> Ref", object, {AnyValue::Kind::Ref}, {}, object),
        RunTimeRow("run-time 5 -> Ref", 5, {AnyValue::Kind::Ref}, "def", "def"),
    };
}

// Builds the table anew on each call, so its inputs, conversions and messages all run under the
// locale that the caller has set.
void ExpectCastRows() {
    for (const CastRow& row : CastRows()) {
        const AnyValue actual = row.actual();
        // The label names the conversion, since the row itself does not keep its input in a
        // printable form.
        EXPECT_EQ(actual, row.expected) << row.label << ": got " << Describe(actual);
    }
}

TEST(ExtensionsCastTest, StandardConversionsAndEnumerations) {
    ExpectCastRows();
}

// A locale whose decimal point is "," and whose group separator is "." is what breaks naive parsing.
struct CommaDecimal : std::numpunct<char> {
    // Here the point separates groups, so a parser that follows the global locale would not read
    // "1.5" as one and a half.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(ExtensionsCastTest, SameResultsUnderADecimalCommaLocale) {
    // The locale takes ownership of the facet. It covers code that uses C++ streams, while the
    // setlocale calls below cover the C functions; either could leak into a conversion.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Copied at once, because later setlocale calls may change the string behind the returned
    // pointer.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    // Stops at the first locale that is installed. On a system with none of them the C locale
    // stays as it was and the test still runs with the C++ one.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name)) break;
    ExpectCastRows();
    // The row checks are non-fatal, so this point is reached even when some fail and the old
    // locales are put back.
    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previous);
}

TEST(ExtensionsCastTest, AbsentValueGivesTheDefaultForEveryTarget) {
    const AnyValue none;
    auto base = std::make_shared<Base>();
    EXPECT_EQ(Extensions::Cast<int>(none, 5), 5);
    EXPECT_EQ(Extensions::Cast<uint8_t>(none, 5), 5);
    EXPECT_EQ(Extensions::Cast<int64_t>(none, 5), 5);
    EXPECT_EQ(Extensions::Cast<double>(none, 2.5), 2.5);
    EXPECT_EQ(Extensions::Cast<float>(none, 2.5f), 2.5f);
    EXPECT_EQ(Extensions::Cast<bool>(none, true), true);
    EXPECT_EQ(Extensions::Cast<std::string>(none, "def"), "def");
    // With no default given, the result is the empty value of the target: an empty text here, a
    // null pointer for a record below.
    EXPECT_EQ(Extensions::Cast<std::string>(none), "");
    EXPECT_EQ(Extensions::Cast(none, "def"), "def");
    EXPECT_EQ(Extensions::Cast(AnyValue(5), "def"), "5");  // a text literal default means a text target
    EXPECT_EQ(Extensions::Cast<Order>(none, Order::Second), Order::Second);
    EXPECT_EQ(Extensions::Cast<std::shared_ptr<Base>>(none, base), base);
    EXPECT_EQ(Extensions::Cast<std::shared_ptr<Base>>(none), nullptr);
    // An absent value returns the default even for a target such as a vector, to which no row of
    // the table converts.
    EXPECT_EQ(Extensions::Cast<std::vector<int>>(none, {1, 2}), (std::vector<int>{1, 2}));
    // The overload with a run-time target follows the same rule and returns its default as an
    // AnyValue.
    EXPECT_EQ(Extensions::Cast(none, {AnyValue::Kind::Int32}, 4), AnyValue(4));
}

TEST(ExtensionsCastTest, RecordsCastToTheirOwnClassOrABase) {
    auto derived = std::make_shared<Derived>();
    auto fallback = std::make_shared<Base>();
    const AnyValue value = derived;
    EXPECT_EQ(Extensions::Cast<std::shared_ptr<Derived>>(value), derived);
    // The fallback is a different object, so getting the derived one back proves that the cast
    // itself succeeded.
    EXPECT_EQ(Extensions::Cast<std::shared_ptr<Base>>(value, fallback), derived);
    EXPECT_EQ(Extensions::Cast<std::shared_ptr<Other>>(value), nullptr);
    const AnyValue base = fallback;
    // The object is a plain Base; a cast down to Derived checks its real class and gives null.
    EXPECT_EQ(Extensions::Cast<std::shared_ptr<Derived>>(base), nullptr);
    // Texts and numbers never become records.
    EXPECT_EQ(Extensions::Cast<std::shared_ptr<Base>>(AnyValue("x"), fallback), fallback);
}

TEST(ExtensionsCastTest, CastNewMakesNewValuesAndWarnsOnlyWithoutAConversion) {
    engine::LogCapture log;
    EXPECT_EQ(Extensions::CastNew<int>(AnyValue{}), 0);
    EXPECT_EQ(Extensions::CastNew<std::string>(AnyValue{}), "");
    // Unlike Cast, which gives null for an absent record, CastNew constructs one.
    EXPECT_NE(Extensions::CastNew<std::shared_ptr<Base>>(AnyValue{}), nullptr);
    EXPECT_TRUE(Extensions::CastNew<std::vector<int>>(AnyValue{}).empty());
    EXPECT_EQ(Extensions::CastNew<int>(AnyValue(" 5 ")), 5);
    // A text that cannot be read as a number gives a new value without a warning: the conversion
    // exists and only this input fails.
    EXPECT_EQ(Extensions::CastNew<int>(AnyValue("abc")), 0);
    // No enumeration step: names and numbers give the new value, only the member itself passes.
    EXPECT_EQ(Extensions::CastNew<Order>(AnyValue("Second")), Order::First);
    // Cast would turn this 1 into Second; CastNew falls back to the zero member.
    EXPECT_EQ(Extensions::CastNew<Order>(AnyValue(1)), Order::First);
    EXPECT_EQ(Extensions::CastNew<Order>(AnyValue(Order::Second)), Order::Second);
    auto derived = std::make_shared<Derived>();
    EXPECT_EQ(Extensions::CastNew<std::shared_ptr<Base>>(AnyValue(derived)), derived);
    // A number where a record is wanted yields a new record, also silently.
    EXPECT_NE(Extensions::CastNew<std::shared_ptr<Base>>(AnyValue(5)), nullptr);
    // Must stand before the casts below, which do warn.
    EXPECT_TRUE(log.Lines().empty());

    // A record of an unrelated class is the case that warns. Each cast still returns a new value,
    // so callers never receive null here.
    const AnyValue other = std::make_shared<Other>();
    auto made = Extensions::CastNew<std::shared_ptr<Base>>(other);
    EXPECT_NE(made, nullptr);
    EXPECT_TRUE(Extensions::CastNew<std::vector<int>>(other).empty());
    EXPECT_EQ(Extensions::CastNew<int>(other), 0);
    // Compares the full texts in order, one for each of the three casts above. The names come from
    // the source record's class and from the target type.
    EXPECT_EQ(log.Warnings(),
              (std::vector<std::string>{"Unable to convert fromOther to Base", "Unable to convert fromOther to vector",
                                        "Unable to convert fromOther to Int32"}));
}

TEST(ExtensionsCastTest, KindNamesAreShortAndStable) {
    EXPECT_EQ(AnyValue(1).KindName(), "Int32");
    EXPECT_EQ(AnyValue(int64_t{1}).KindName(), "Int64");
    EXPECT_EQ(AnyValue(uint8_t{1}).KindName(), "Byte");
    EXPECT_EQ(AnyValue(1.0).KindName(), "Double");
    // The names follow the storage type and not the C++ spelling: float is "Single" and uint8_t is
    // "Byte". They also appear in the conversion warnings.
    EXPECT_EQ(AnyValue(1.0f).KindName(), "Single");
    EXPECT_EQ(AnyValue("x").KindName(), "String");
    EXPECT_EQ(AnyValue(true).KindName(), "Boolean");
    EXPECT_EQ(AnyValue(U'x').KindName(), "Char");
    EXPECT_EQ(AnyValue().KindName(), "None");
    // An enumeration member reports the short name of its own type rather than a general word for
    // enumerations.
    EXPECT_EQ(AnyValue(Order::First).KindName(), "Order");
    EXPECT_EQ(Extensions::TargetName<Order>(), "Order");
    // Expects a platform on which long has 64 bits, as on 64-bit Linux.
    EXPECT_EQ(Extensions::TargetName<long>(), "Int64");
    EXPECT_EQ(Extensions::TargetName<std::string>(), "String");
}

}  // namespace
