/*
 * Compares the hex digest with known MD5 results for inputs from empty to 80 characters, which is
 * longer than one 64-byte block, and checks that zero bytes count as data.
 */
#include "engine/crypto/Md5.h"

#include <gtest/gtest.h>

#include <string>

using engine::Md5;

TEST(Md5Test, MatchesTheReferenceVectors) {
    struct Case {
        std::string input;
        std::string hex;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Md5::Hex(c.input), c.hex) << c.input;
}

TEST(Md5Test, HashesEmbeddedZeroBytes) {
    // The explicit length 3 keeps the bytes after the zero; without it the string would be just
    // "a".
    const std::string withZero("a\0b", 3);
    EXPECT_NE(Md5::Hex(withZero), Md5::Hex("a"));
    EXPECT_EQ(Md5::Of(withZero).size(), 16u);
}
