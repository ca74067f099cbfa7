/*
 * Checks the run-time tables that describe enumerations. The enums are registered at global scope,
 * then each test fetches a table with EnumInfo::Of and checks its metadata, its parsing, its
 * formatting or its link to an AnyValue. Expected results rest on the member numbers and on the
 * order in which the macros list them, so a changed enum needs its rows changed too.
 */
#include "foundation/EnumInfo.h"

#include <gtest/gtest.h>

#include "foundation/AnyValue.h"

namespace enum_info_test {
enum class Small : uint8_t { First = 0, Second = 1, Far = 200 };
struct Holder {
    enum class Nested : int16_t { Minus = -3, Zero = 0 };
};
// Purple equals Red | Blue, so 3 has a name of its own, while 5 (Red | Green) has none and must be
// split.
enum class Flags : int32_t { None = 0, Red = 1, Blue = 2, Purple = 3, Green = 4 };
// Members are read as int64_t, where this top value appears as -1.
enum class Wide : uint64_t { Top = UINT64_MAX };
}  // namespace enum_info_test

ENUM_NAMES(enum_info_test::Small, First, Second, Far)
ENUM_NAMES(enum_info_test::Holder::Nested, Minus, Zero)
ENUM_FLAG_NAMES(enum_info_test::Flags, None, Red, Blue, Purple, Green)
ENUM_NAMES(enum_info_test::Wide, Top)

namespace {

using namespace enum_info_test;

TEST(EnumInfoTest, KnowsShortNameStorageAndMembers) {
    const EnumInfo& small = EnumInfo::Of<Small>();
    EXPECT_EQ(small.Name(), "Small");
    EXPECT_EQ(small.Width(), 1);
    EXPECT_FALSE(small.IsSigned());
    EXPECT_FALSE(small.IsFlags());
    ASSERT_EQ(small.Members().size(), 3u);
    EXPECT_EQ(small.Members()[2].name, "Far");
    EXPECT_EQ(small.Members()[2].value, 200);
    const EnumInfo& nested = EnumInfo::Of<Holder::Nested>();
    EXPECT_EQ(nested.Name(), "Nested");
    EXPECT_EQ(nested.Width(), 2);
    EXPECT_TRUE(nested.IsSigned());
    EXPECT_EQ(nested.Find("Minus")->value, -3);
    // The same table comes back on each call, so its address can stand for the enum type.
    EXPECT_EQ(&EnumInfo::Of<Small>(), &small);
    static_assert(RegisteredEnum<Small>);
    static_assert(!RegisteredEnum<int>);
}

TEST(EnumInfoTest, ParsesNamesCombinationsAndNumbers) {
    const EnumInfo& small = EnumInfo::Of<Small>();
    const EnumInfo& flags = EnumInfo::Of<Flags>();
    const EnumInfo& nested = EnumInfo::Of<Holder::Nested>();
    // An empty expected value means that the text is refused. Numbers need no member, only a fit
    // in the storage: for uint8_t 7 passes and 300 does not.
    struct Case {
        const EnumInfo* info;
        const char* text;
        std::optional<int64_t> expected;
    } cases[] = {
        {&small, "Second", 1},
        {&small, "  Second ", 1},
        {&small, "second", {}},
        {&small, "7", 7},
        {&small, "+7", 7},
        {&small, "255", 255},
        {&small, "300", {}},
        {&small, "-1", {}},
        {&small, "", {}},
        {&small, "Third", {}},
        {&small, "First, Second", 1},
        {&flags, "Red, Blue", 3},
        {&flags, "Red,Green", 5},
        {&flags, "Red, ", {}},
        {&flags, "Red,,Blue", {}},
        {&nested, "-3", -3},
        {&nested, "-32768", -32768},
        {&nested, "32768", {}},
        {&nested, "1.0", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.info->Parse(c.text), c.expected) << '"' << c.text << '"';
}

TEST(EnumInfoTest, FormatsNamesCombinationsAndUnknownNumbers) {
    const EnumInfo& small = EnumInfo::Of<Small>();
    const EnumInfo& flags = EnumInfo::Of<Flags>();
    // The value 7 takes Green (4) and leaves 3, which is Purple. In 9 the bit 8 has no name, so
    // the whole number is printed.
    struct Case {
        const EnumInfo* info;
        int64_t value;
        const char* text;
    } cases[] = {
        {&small, 1, "Second"}, {&small, 7, "7"},          {&flags, 0, "None"},
        {&flags, 3, "Purple"}, {&flags, 5, "Red, Green"}, {&flags, 7, "Purple, Green"},
        {&flags, 8, "8"},      {&flags, 9, "9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.info->Format(c.value), c.text) << c.value;
    const EnumInfo& wide = EnumInfo::Of<Wide>();
    EXPECT_EQ(wide.Format(-1), "Top");
    // Unsigned storage prints -2 as 2^64 - 2.
    EXPECT_EQ(wide.Format(-2), "18446744073709551614");
    EXPECT_EQ(wide.Parse("18446744073709551615"), -1);
}

TEST(EnumInfoTest, LooseValueKeepsTheMemberWithItsTable) {
    AnyValue v = Flags::Blue;
    ASSERT_EQ(v.kind(), AnyValue::Kind::Enum);
    EXPECT_EQ(v.Get<EnumValue>()->info, &EnumInfo::Of<Flags>());
    EXPECT_EQ(v.Get<EnumValue>()->value, 2);
}

}  // namespace
