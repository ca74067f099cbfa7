/*
 * Checks CustomEnum, a value wrapper that is compared by content and converted to other types,
 * through one text-based and one integer-based subclass. The recurring edge case is a wrapper
 * holding nothing, which is distinct from one holding an empty text.
 */
#include "foundation/CustomEnum.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Tag : public CustomEnum<std::string> {
public:
    using CustomEnum::CustomEnum;
};
class Counted : public CustomEnum<int32_t> {
public:
    using CustomEnum::CustomEnum;
};

TEST(CustomEnumTest, EqualByValueWithNothingOnlyEqualToNothing) {
    const Tag a("x2produce");
    const Tag b("x2produce");
    const Tag other("x2collect");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == other);
    EXPECT_TRUE(a != other);
    // The pointer form allows a missing operand: two nulls are equal, one null is not.
    EXPECT_TRUE(Tag::AreEqual(&a, &b));
    EXPECT_FALSE(Tag::AreEqual(&a, nullptr));
    EXPECT_FALSE(Tag::AreEqual(nullptr, &a));
    EXPECT_TRUE(Tag::AreEqual(nullptr, nullptr));
    // A value of nothing equals only another nothing, never the empty text.
    EXPECT_TRUE(Tag() == Tag());
    EXPECT_FALSE(Tag() == Tag(""));
}

TEST(CustomEnumTest, EqualsOnlyAnotherOpenEnumerationOfTheKind) {
    const Tag a("item");
    EXPECT_TRUE(a.Equals(Tag("item")));
    EXPECT_TRUE(a.Equals(CustomEnum<std::string>("item")));
    EXPECT_FALSE(a.Equals(std::string("item")));
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_EQ(a.GetHashCode(), Tag("item").GetHashCode());
}

TEST(CustomEnumTest, TextsAndConversions) {
    EXPECT_EQ(Tag().ToString(), "null");
    EXPECT_EQ(Tag("item").ToString(), "item");
    EXPECT_EQ(static_cast<std::string>(Tag("item")), "item");
    // Converting nothing gives the empty text, although ToString gives "null" and nothing does not
    // equal Tag("").
    EXPECT_EQ(static_cast<std::string>(Tag()), "");
    EXPECT_EQ(Counted().Value, 0);
    EXPECT_EQ(Counted(7).ToString(), "7");
    EXPECT_EQ(static_cast<int32_t>(Counted(7)), 7);

    EXPECT_EQ(Tag("12").ToInt32(), 12);
    EXPECT_DOUBLE_EQ(Tag("2.5").ToDouble(), 2.5);
    EXPECT_TRUE(Tag("True").ToBoolean());
    EXPECT_EQ(Counted(300).ToInt64(), 300);
    // A byte ends at 255. The result is 0 and not the wrapped value 300 - 256 = 44.
    EXPECT_EQ(Counted(300).ToByte(), 0);  // does not fit: the target's zero
    EXPECT_EQ(Tag("many").ToInt32(), 0);
    EXPECT_EQ(Tag().ToInt32(), 0);
    EXPECT_EQ(Tag().GetTypeCode(), AnyValue::Kind::None);
    EXPECT_EQ(Tag("x").GetTypeCode(), AnyValue::Kind::String);
    EXPECT_EQ(Tag("5").ToType({AnyValue::Kind::Int64}), AnyValue(int64_t{5}));
    // ToType keeps nothing as nothing, whereas ToInt32 above turns it into 0.
    EXPECT_TRUE(Tag().ToType({AnyValue::Kind::Int64}).IsNone());
}

}  // namespace
