/*
 * Checks the text helpers against fixed results: salted MD5 digests as lower-case hex, URL
 * escaping, digit grouping of prices and the clock's time as text.
 */
#include "foundation/StringUtils.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "foundation/Clocks.h"

TEST(StringUtilsTest, Md5SumHashesTheTextFollowedByTheSalt) {
    EXPECT_EQ(StringUtils::Md5Sum("", ""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(StringUtils::Md5Sum("message ", "digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(StringUtils::Md5Sum("abc", ""), "900150983cd24fb0d6963f7d28e17f72");
    // Non-ASCII text is hashed as its UTF-8 bytes: "é" is C3 A9.
    EXPECT_EQ(StringUtils::Md5Sum("\xC3\xA9", ""), "66ddcd97cfdeabb2f6fb8a999b4bc76f");
}

TEST(StringUtilsTest, EscapeURLLeavesOnlyUnreservedCharacters) {
    // Escaping goes byte by byte, so the two UTF-8 bytes of "é" give two escapes. A space becomes
    // %20, not a plus sign.
    EXPECT_EQ(StringUtils::EscapeURL("a b+c/d\xC3\xA9"), "a%20b%2Bc%2Fd%C3%A9");
    EXPECT_EQ(StringUtils::EscapeURL("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(StringUtils::EscapeURL("?&=%\r\n"), "%3F%26%3D%25%0D%0A");
    EXPECT_EQ(StringUtils::EscapeURL(""), "");
}

TEST(StringUtilsTest, FormatPriceGroupsThreeDigits) {
    // The smallest int32_t has no positive counterpart in 32 bits, so code that negates the price
    // before grouping would overflow on the last row.
    struct Case {
        int32_t price;
        const char* text;
    } cases[] = {
        {0, "0"},
        {5, "5"},
        {999, "999"},
        {1000, "1 000"},
        {1234567, "1 234 567"},
        {1000007, "1 000 007"},
        {std::numeric_limits<int32_t>::max(), "2 147 483 647"},
        {-5, "-5"},
        {-1234567, "-1 234 567"},
        {std::numeric_limits<int32_t>::min(), "-2 147 483 648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtils::formatPrice(c.price), c.text) << c.price;
}

TEST(StringUtilsTest, TimeIsTheClocksSecond) {
    // The clock is static, hence the Reset at the end. The value does not fit in 32 bits, so a
    // narrowed conversion would show.
    Clocks::time = 63'900'000'123;
    EXPECT_EQ(StringUtils::time(), "63900000123");
    Clocks::Reset();
}
