/*
 * Checks that a StringHashed counts as defined unless its text is empty, and that its hash agrees
 * with the engine's name hash.
 */
#include "foundation/StringHashed.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/NameHash.h"

TEST(StringHashedTest, EmptyIsNotDefinedAndAnyOtherNameIs) {
    EXPECT_FALSE(StringHashed("").IsDefined());
    EXPECT_FALSE(StringHashed().IsDefined());
    EXPECT_TRUE(StringHashed("Open").IsDefined());
    EXPECT_EQ(StringHashed::emptyHash(), engine::NameHash::Of(""));
}

TEST(StringHashedTest, CarriesTheAnimationHashOfItsText) {
    StringHashed name = std::string("Idle");
    EXPECT_EQ(name.Hash(), engine::NameHash::Of("Idle"));
    EXPECT_EQ(static_cast<int32_t>(name), engine::NameHash::Of("Idle"));
    // The hash has to follow the new text; one kept from "Idle" would fail the last check.
    name.SetValue("Run");
    const std::string& text = name;
    EXPECT_EQ(text, "Run");
    EXPECT_EQ(name.Hash(), engine::NameHash::Of("Run"));
}
