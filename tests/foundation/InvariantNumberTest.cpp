/*
 * Checks how numbers and booleans are written to text and read back. Several tests walk a table of
 * inputs and expected results and print the text of a row that fails, so a new case is one more
 * row. The writing tests fix digit counts, the switch to an exponent and the special values; the
 * reading tests fix which texts are refused, which shows as an empty optional. The last test
 * compares Format with the C library over a repeatable stream of random values.
 */
#include "foundation/InvariantNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <string>

namespace {

TEST(InvariantNumberTest, FormatsDoublesInTheGeneralForm) {
    // The rows fix where the notation changes: 1e14 is still written out while 1e15 gets an
    // exponent, and 0.0001 is written out while 0.00001 becomes 1E-05. The exponent carries a sign
    // and at least two digits, and trailing zeros are dropped. Negative zero loses its sign.
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {2.0, "2"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {-1.5, "-1.5"},
        {100.0, "100"},
        {123.456, "123.456"},
        {1.5e20, "1.5E+20"},
        {1e15, "1E+15"},
        {1e14, "100000000000000"},
        {999999999999999.9, "1E+15"},  // rounding to 15 digits carries into the exponent
        {123456789012345678.0, "1.23456789012346E+17"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {0.000123, "0.000123"},
        {-0.0000123, "-1.23E-05"},
        {1e-300, "1E-300"},
        {5e-324, "4.94065645841247E-324"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {static_cast<double>(0.1f), "0.100000001490116"},
        {0.0, "0"},
        {-0.0, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InvariantNumber::Format(c.value), c.text) << c.text;
}

TEST(InvariantNumberTest, FormatsFloatsWithSevenDigits) {
    // Seven digits move the switch down to 1e7. The literal 9999999.5f is already 10000000 before
    // it is formatted, because floats of that size are whole numbers one apart and the tie goes to
    // the even one.
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {1e7f, "1E+07"},
        {0.00001f, "1E-05"},
        {2.5f, "2.5"},
        {-52.0f, "-52"},
        {9999999.0f, "9999999"},
        {-9999999.0f, "-9999999"},
        {9999999.5f, "1E+07"},
        {999999.5f, "999999.5"},
        {16777216.0f, "1.677722E+07"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InvariantNumber::Format(c.value), c.text) << c.text;
}

TEST(InvariantNumberTest, AppendsWithoutReplacing) {
    std::string out = "[";
    InvariantNumber::Append(out, 1.25);
    out += ',';
    InvariantNumber::Append(out, int64_t{-42});
    out += ',';
    InvariantNumber::Append(out, 0.5f);
    EXPECT_EQ(out, "[1.25,-42,0.5");
    EXPECT_EQ(InvariantNumber::Format(uint64_t{18446744073709551615u}), "18446744073709551615");
}

TEST(InvariantNumberTest, ParsesFloatTexts) {
    // Marks rows that must be refused. It has to differ from every real expected value in the
    // table, since the loop tells the two kinds apart by this number alone.
    const double kFail = -12345.0;
    struct Case {
        // Commas are skipped without checking for groups of three, so 1,5 reads as 15, but each
        // must stand between two digits of the whole part: 1,,0 and 1,.5 and 1.0,5 are refused.
        // Too small a value becomes 0 (1e-400), while too large a one is refused (1e400).
        const char* text;
        double expected;  // kFail when the text must be refused
    } cases[] = {
        {"1.5", 1.5},    {" 1.5 ", 1.5},     {"1,5", 15},      {"1,000", 1000},  {"1,000,000.25", 1000000.25},
        {"1.5e3", 1500}, {"1.5E-3", 0.0015}, {"2e+2", 200},    {"-2", -2},       {"+2", 2},
        {".5", 0.5},     {"5.", 5},          {"\t7\n", 7},     {"1e-400", 0},    {"", kFail},
        {" ", kFail},    {".", kFail},       {"1e", kFail},    {"e5", kFail},    {",1", kFail},
        {"1,", kFail},   {"1,,0", kFail},    {"1,.5", kFail},  {"1.0,5", kFail}, {"1e400", kFail},
        {"nan", kFail},  {"1 000", kFail},   {"1.5f", kFail},  {"0x10", kFail},  {"--1", kFail},
        {"+-1", kFail},  {"1.2.3", kFail},   {"1e5.0", kFail},
    };
    for (const auto& c : cases) {
        auto parsed = InvariantNumber::ParseDouble(c.text);
        if (c.expected == kFail) {
            EXPECT_FALSE(parsed.has_value()) << '"' << c.text << '"';
        } else {
            ASSERT_TRUE(parsed.has_value()) << '"' << c.text << '"';
            EXPECT_DOUBLE_EQ(*parsed, c.expected) << '"' << c.text << '"';
        }
    }
    EXPECT_TRUE(std::isnan(*InvariantNumber::ParseDouble("NaN")));
    EXPECT_EQ(*InvariantNumber::ParseDouble(" Infinity"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(*InvariantNumber::ParseDouble("-Infinity"), -std::numeric_limits<double>::infinity());
}

TEST(InvariantNumberTest, ParsesSinglesWithinTheirOwnRange) {
    EXPECT_EQ(InvariantNumber::ParseSingle("0.1"), 0.1f);
    EXPECT_EQ(InvariantNumber::ParseSingle("3.4e38"), 3.4e38f);
    // 1e39 fits a double but lies above the largest float, about 3.4e38, so the limit applied must
    // be that of a float. Going under is different: 1e-50 is below the smallest float and reads as
    // 0.
    EXPECT_FALSE(InvariantNumber::ParseSingle("1e39").has_value());
    EXPECT_EQ(InvariantNumber::ParseSingle("1e-50"), 0.0f);
}

// T can't be deduced from a plain 12 or std::nullopt, so callers name it, and both then convert to
// the optional. Comparing optionals covers value and refusal in a single check.
template <class T>
void ExpectInteger(const char* text, std::optional<T> expected) {
    EXPECT_EQ(InvariantNumber::ParseInteger<T>(text), expected) << '"' << text << '"';
}

TEST(InvariantNumberTest, ParsesIntegerTextsOnlyInThePlainForm) {
    ExpectInteger<int32_t>(" 12 ", 12);
    ExpectInteger<int32_t>("\t+7\r\n", 7);
    ExpectInteger<int32_t>("-7", -7);
    ExpectInteger<int32_t>("007", 7);
    ExpectInteger<int32_t>("12.0", std::nullopt);
    ExpectInteger<int32_t>("1,000", std::nullopt);
    ExpectInteger<int32_t>("1e3", std::nullopt);
    ExpectInteger<int32_t>("", std::nullopt);
    ExpectInteger<int32_t>("-", std::nullopt);
    ExpectInteger<int32_t>("+-1", std::nullopt);
    ExpectInteger<int32_t>("5 5", std::nullopt);
    // One past INT32_MAX is refused rather than wrapped, while the same digits with a minus are
    // exactly INT32_MIN. Reading the digits as a positive int32_t first and negating afterwards
    // would fail there.
    ExpectInteger<int32_t>("2147483648", std::nullopt);
    ExpectInteger<int32_t>("-2147483648", INT32_MIN);
    ExpectInteger<int8_t>("-128", -128);
    ExpectInteger<int8_t>("128", std::nullopt);
    ExpectInteger<uint8_t>("255", 255);
    ExpectInteger<uint8_t>("256", std::nullopt);
    ExpectInteger<uint8_t>("-1", std::nullopt);
    ExpectInteger<uint8_t>("-0", 0);
    ExpectInteger<int64_t>("9223372036854775807", INT64_MAX);
    ExpectInteger<int64_t>("9223372036854775808", std::nullopt);
    ExpectInteger<int64_t>("-9223372036854775808", INT64_MIN);
    ExpectInteger<uint64_t>("18446744073709551615", UINT64_MAX);
    ExpectInteger<uint64_t>("18446744073709551616", std::nullopt);
}

TEST(InvariantNumberTest, ParsesBooleansInAnyLetterCase) {
    struct Case {
        const char* text;
        // Empty means refused, which is not the same as false: yes and 1 must give no value at
        // all.
        std::optional<bool> expected;
    } cases[] = {{"true", true}, {"TRUE", true}, {" True ", true}, {"False", false}, {"fAlSe", false},
                 {"yes", {}},    {"1", {}},      {"", {}},         {"truex", {}},    {"tru", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(InvariantNumber::ParseBool(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace

// Doubles are written from their digits as a whole number of a few decimals, or from their shortest digits,
// where that is sure to give the 15 correctly rounded ones, and by exact rounding where it is not. Whichever way, the
// digits are those C's printf rounds to: checked on random bit patterns of the whole range and on values whose 16th and
// 17th digits lie at and around a half.
TEST(InvariantNumberTest, DoublesGetTheirCorrectlyRoundedFifteenDigits) {
    std::mt19937_64 random(15);
    auto check = [](double value) {
        char exact[40];
        std::snprintf(exact, sizeof exact, "%.14e", value);
        const std::string written = InvariantNumber::Format(value);
        // Both texts are read back as doubles because their notation differs, such as 1E+15
        // against 1.00000000000000e+15. ASSERT returns from the lambda only, so the loop goes on
        // with further values after a failure.
        ASSERT_EQ(std::strtod(written.c_str(), nullptr), std::strtod(exact, nullptr))
            << std::setprecision(17) << value << " written as " << written << ", rounded " << exact;
    };
    for (int i = 0; i < 200000; ++i) {
        const uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        // Random bits also form NaN, infinities and zeros, which the fixed table covers; NaN would
        // fail here by not being equal to itself.
        if (std::isfinite(value) && value != 0) check(value);
        // A 15-digit number plus a half unit of its last digit, and its neighbours.
        const double half = (static_cast<double>(random() % 1000000000000000ull) + 0.5) *
                            std::pow(10.0, static_cast<int>(random() % 40) - 30);
        check(half);
        check(std::nextafter(half, 0.0));
        check(std::nextafter(half, 1e300));
        // Values with a few decimals, and whole numbers up to and past 15 digits.
        const double decimals =
            static_cast<double>(random() % 2000000000000000ull) / std::pow(10.0, static_cast<int>(random() % 6));
        check(decimals);
        check(-decimals);
        check(static_cast<double>(random() % 1000) / 100.0 + static_cast<double>(random() % 1000) / 100.0);
        // Next to powers of ten, where the digit count changes.
        const double ten = std::pow(10.0, static_cast<int>(random() % 40) - 15);
        check(std::nextafter(ten, 0.0));
        check(std::nextafter(ten, 1e300));
        // For ten = 1 this is about 0.9999999999999994, which keeps fifteen nines, whereas the
        // nearest double below 1 rounds up to 1 and so moves to the next exponent.
        check(ten * (1 - 6e-16));
    }
    for (double value : {999999999999999.5, 9.9999999999999995e-5, 1.0000000000000005, 2.2250738585072014e-308,
                         4.9406564584124654e-324, 1.7976931348623157e308, 0.1 + 0.2})
        check(value), check(-value);
}
