/*
 * Exercises TypeSerialized, which holds a class and stores it as text in typeName.
 * OnBeforeSerialize writes that text and OnAfterDeserialize finds the class again from it; the
 * other tests compare holders with one another and with null. Two classes are registered here so
 * that there are names to resolve.
 */
#include "foundation/TypeSerialized.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/AuthoredFields.h"
#include "engine/reflect/ClassRegistry.h"

namespace type_serialized_test {
class Orchard {
public:
    virtual ~Orchard() = default;
};
class Cidery : public Orchard {};
}  // namespace type_serialized_test

REGISTER_ROOT_CLASS(type_serialized_test::Orchard)
REGISTER_CLASS(type_serialized_test::Cidery, type_serialized_test::Orchard)

namespace {

const engine::ClassInfo* ClassOfOrchard() {
    return engine::ClassRegistry::Global().ClassOf<type_serialized_test::Orchard>();
}

TEST(TypeSerializedTest, NoneIsAValueEqualToNothing) {
    const TypeSerialized none;
    const TypeSerialized alsoNone;
    EXPECT_TRUE(TypeSerialized::AreEqual(&none, nullptr));
    EXPECT_TRUE(TypeSerialized::AreEqual(&none, &alsoNone));
    EXPECT_TRUE(none == alsoNone);
    // Equals and the operator disagree about empty holders: two of them are equal under == and
    // AreEqual, while Equals accepts only the null pointer here. Swapping one for the other
    // changes the result.
    EXPECT_FALSE(none.Equals(&alsoNone));
    EXPECT_TRUE(none.Equals(nullptr));
    EXPECT_EQ(none.GetHashCode(), -1);
    EXPECT_EQ(none.ToString(), "");
    EXPECT_EQ(TypeSerialized::GetType(nullptr), nullptr);
}

TEST(TypeSerializedTest, EqualWhenHoldingTheSameClass) {
    const TypeSerialized a(ClassOfOrchard());
    const TypeSerialized b(ClassOfOrchard());
    const TypeSerialized other(engine::ClassRegistry::Global().ClassOf<type_serialized_test::Cidery>());
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_FALSE(a == other);
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_FALSE(TypeSerialized::AreEqual(&a, nullptr));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_EQ(a.ToString(), "Orchard");
    EXPECT_EQ(static_cast<const engine::ClassInfo*>(a), ClassOfOrchard());
}

TEST(TypeSerializedTest, AWrittenNameResolvesToTheSameClass) {
    TypeSerialized saved(engine::ClassRegistry::Global().ClassOf<type_serialized_test::Cidery>());
    saved.OnBeforeSerialize();
    EXPECT_EQ(saved.typeName, "type_serialized_test::Cidery, game");

    TypeSerialized loaded;
    // Only the text is handed over, and no hook is called by hand, so the equality below shows
    // that Overwrite also gets the class resolved.
    ASSERT_TRUE(engine::AuthoredFields::Overwrite(loaded, R"({"typeName": ")" + saved.typeName + R"("})"));
    EXPECT_TRUE(loaded == saved);
    EXPECT_EQ(loaded.ToString(), "Cidery");

    // A stored name is kept as it stands.
    TypeSerialized named(ClassOfOrchard());
    named.typeName = "Cidery";
    // typeName already has text, so it is not replaced by the qualified name of the held class.
    named.OnBeforeSerialize();
    EXPECT_EQ(named.typeName, "Cidery");
}

TEST(TypeSerializedTest, PlainAndUnknownNames) {
    struct Case {
        std::string name;
        const char* shortName;
    } cases[] = {
        {"type_serialized_test::Orchard", "Orchard"},
        {"Orchard", "Orchard"},
        {"NoSuchClass, game", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        TypeSerialized t;
        t.typeName = c.name;
        // Assigning typeName does not resolve anything by itself; this call does the lookup. Both
        // the qualified and the short name are found, while an unknown or empty name leaves the
        // holder empty, which reads as an empty text.
        t.OnAfterDeserialize();
        EXPECT_EQ(t.ToString(), c.shortName) << c.name;
    }
}

}  // namespace
