#include "engine/anim/NameHash.h"

#include <gtest/gtest.h>

using engine::NameHash;

TEST(NameHashTest, IsTheStandardCrc32OfTheBytes) {
    EXPECT_EQ(NameHash::Of(""), 0);
    EXPECT_EQ(static_cast<uint32_t>(NameHash::Of("123456789")), 0xCBF43926u);
    EXPECT_EQ(static_cast<uint32_t>(NameHash::Of("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
    // Names are hashed as UTF-8 bytes, so non-ASCII names keep every bit of every byte.
    EXPECT_NE(NameHash::Of("\xC3\xA9"), NameHash::Of("\xC3\xA8"));
    static_assert(NameHash::Of("") == 0, "the hash is usable at compile time");
}
