/*
 * Checks a Base64 encoder and its two decoders, one strict and one lenient. Both must agree on
 * padded text and refuse malformed text with a FormatError that names the reason; they part only
 * where the padding is left out altogether.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Base64.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(Base64, EncodesTheStandardVectorsAndDecodesThemBack) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/"},
    };
    // The last pair covers the two symbols that are not alphanumeric: FB FF BF splits into 62, 63,
    // 62, 63, which is "+/+/".
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(Bytes(plain)), encoded);
        EXPECT_EQ(Base64::Decode(encoded), Bytes(plain)) << encoded;
        EXPECT_EQ(Base64::DecodeLenient(encoded), Bytes(plain)) << encoded;
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<uint8_t>(i));
    // The lengths are 0, 37, 74 and on to 222. As 37 leaves 1 when divided by 3, the remainders go
    // 0, 1, 2, so all three padding forms come up.
    for (size_t n = 0; n <= all.size(); n += 37) {
        std::vector<uint8_t> part(all.begin(), all.begin() + static_cast<long>(n));
        EXPECT_EQ(Base64::Decode(Base64::Encode(part)), part);
    }
}

TEST(Base64, OnlyTheLenientDecoderTakesTextWithoutPadding) {
    EXPECT_EQ(Base64::DecodeLenient("Zg"), Bytes("f"));
    EXPECT_EQ(Base64::DecodeLenient("Zm8"), Bytes("fo"));
    EXPECT_EQ(Base64::DecodeLenient("Zm9vYg"), Bytes("foob"));
    EXPECT_THROW(Base64::Decode("Zg"), Base64::FormatError);
    EXPECT_THROW(Base64::Decode("Zm8"), Base64::FormatError);
}

TEST(Base64, BadTextIsRefusedByBothWithAClearReason) {
    // Positions count from 0. Five symbols are refused even by the lenient decoder, because a lone
    // last symbol holds 6 bits and no whole byte; so is half-given padding such as "Zg=".
    const std::pair<const char*, const char*> cases[] = {
        {"Zm9v!A==", "'!' at position 4"},
        {"Zm 9v", "byte 0x20 at position 2"},
        {"Zm9v\n", "byte 0x0A at position 4"},
        {"Z===", "more than two '='"},
        {"Zm=v", "'=' at position 2"},
        {"Zm9vY", "length of 5"},
        {"Zg=", "padding"},
        {"=", "padding"},
        {"Zm9v\xc3\xa9", "byte 0xC3 at position 4"},
    };
    for (const auto& [text, reason] : cases) {
        for (auto decode : {&Base64::Decode, &Base64::DecodeLenient}) {
            try {
                decode(text);
                ADD_FAILURE() << "took " << text;
            } catch (const Base64::FormatError& e) {
                EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << text << ": " << e.what();
                // Searching backwards from position 0 can match only at the start, so this is a
                // prefix check.
                EXPECT_EQ(std::string(e.what()).rfind("not Base64: ", 0), 0u);
            }
        }
    }
}

}  // namespace
