/*
 * Pins down how large numbers are written in short form: thousands are divided out, about three
 * digits are kept by truncation, and a suffix from a fixed table names the group. The fixture
 * installs fake device facts, so that the decimal separator is known and can be changed by a test.
 * The helper for doubles and floats must give the same texts, and the suffix table is checked at
 * its turning points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/device/DeviceFacts.h"
#include "foundation/DoubleShortenedAttribute.h"
#include "foundation/DoubleShortenedHelper.h"

namespace {

class ShortenNumberTest : public testing::Test {
protected:
    // The scope is declared after the facts it refers to, so they are built before it and
    // destroyed after it.
    ShortenNumberTest() : scope_(facts_) {}
    engine::FakeDeviceFacts facts_;
    engine::DeviceScope scope_;
};

TEST_F(ShortenNumberTest, ShortensByGroupsOfAThousand) {
    struct Case {
        double number;
        const char* text;
    } cases[] = {
        {0.5, "0"},
        {-5000, "0"},
        {1, "1"},
        {999, "999"},
        {999.9, "999"},
        {1000, "1K"},
        {1234, "1.23K"},
        {12345, "12.3K"},
        {123456, "123K"},
        {1999999, "1.99M"},
        {1e9, "1B"},
        {4.5e12, "4.5T"},
        {1e15, "1aa"},
        {1e300, "1???"},
        // Truncated in double precision: both fall just below the next step.
        {1150, "1.14K"},
        {2300, "2.29K"},
        {1e297, "1Cq"},
        {1e299, "100Cq"},
        {std::numeric_limits<double>::max(), "179???"},
        // Not a number is nothing, and infinity has no group.
        {std::nan(""), "0"},
        {std::numeric_limits<double>::infinity(), "???"},
        {-std::numeric_limits<double>::infinity(), "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DoubleShortenedAttribute::ShortenNumber(c.number), c.text) << c.number;
}

TEST_F(ShortenNumberTest, WritesTheDeviceDecimalSeparator) {
    facts_.numbers.decimalSeparator = ",";
    EXPECT_EQ(DoubleShortenedAttribute::ShortenNumber(1234), "1,23K");
    EXPECT_EQ(DoubleShortenedAttribute::ShortenNumber(12345), "12,3K");
    EXPECT_EQ(DoubleShortenedAttribute::ShortenNumber(123456), "123K");
    facts_.numbers.decimalSeparator = "\xD9\xAB";  // the Arabic decimal separator, two bytes
    // The literal is split because a hex escape takes every hex digit that follows: in one piece,
    // the 2 and 3 would be read as part of the last byte.
    EXPECT_EQ(DoubleShortenedAttribute::ShortenNumber(1234),
              "1\xD9\xAB"
              "23K");
}

TEST_F(ShortenNumberTest, HelperShortensDoublesAndFloats) {
    EXPECT_EQ(DoubleShortenedHelper::ToStringShortened(1234.0), "1.23K");
    EXPECT_EQ(DoubleShortenedHelper::ToStringShortened(1234.0f), "1.23K");
    // The float is widened as it is: 16777217 is already 16777216 in single precision.
    EXPECT_EQ(DoubleShortenedHelper::ToStringShortened(16777217.0f), "16.7M");
}

TEST(DoubleShortenedAttributeTest, SuffixTable) {
    const auto& names = DoubleShortenedAttribute::numberNames;
    EXPECT_EQ(DoubleShortenedAttribute::numberNamesFirstDynamic, 100);
    ASSERT_EQ(names.size(), 100u);
    // After the first five names come doubled letters, from "aa" at 5 to "zz" at 5 + 25 = 30. Then
    // a capital with a running small letter takes 26 places per capital: A from 31, B from 57, C
    // from 83, ending with "Cq" at 99.
    struct Case {
        size_t index;
        const char* name;
    } cases[] = {{0, ""},    {1, "K"},   {2, "M"},   {3, "B"},   {4, "T"},   {5, "aa"},  {6, "bb"},
                 {30, "zz"}, {31, "Aa"}, {56, "Az"}, {57, "Ba"}, {82, "Bz"}, {83, "Ca"}, {99, "Cq"}};
    for (const Case& c : cases)
        EXPECT_EQ(names[c.index], c.name) << c.index;
}

}  // namespace
