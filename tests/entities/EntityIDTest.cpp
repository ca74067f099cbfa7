/*
 * Checks EntityID, which packs an entity number and a level flag into 16 bits: the packed value is
 * number * 2, plus 1 when the flag is set. The tests cover packing both ways, reading or replacing
 * one part while the other stays, the text forms, and the refusal of a number that does not fit
 * into the 15 bits left for it.
 */
#include "entities/EntityID.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "entities/components/ArgumentOutOfRange.h"

namespace {

struct PackCase {
    uint16_t number;
    bool isDefault;
    uint16_t packed;
};

// Each case goes through the static call, the constructors and the conversion back, which must
// agree: 10 gives 20, or 21 with the flag, and 32767 with the flag fills all 16 bits.
TEST(EntityIDTest, PacksTheNumberAboveTheLevelFlag) {
    const PackCase cases[] = {{0, false, 0}, {0, true, 1}, {32767, true, 65535}, {10, false, 20}, {10, true, 21}};
    for (const PackCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + (c.isDefault ? " placed" : " played"));
        EXPECT_EQ(EntityID::GetValue(c.number, c.isDefault), c.packed);
        EXPECT_EQ(EntityID(c.number, c.isDefault).GetValue(), c.packed);
        const EntityID unpacked(c.packed);
        EXPECT_EQ(unpacked.ID, c.number);
        EXPECT_EQ(unpacked.IsDefault, c.isDefault);
        EXPECT_EQ(static_cast<uint16_t>(unpacked), c.packed);
    }
}

TEST(EntityIDTest, ReadsAndReplacesEachFieldAlone) {
    EXPECT_EQ(EntityID::GetID(21), 10);
    EXPECT_TRUE(EntityID::GetDefault(21));
    EXPECT_FALSE(EntityID::GetDefault(20));
    EXPECT_TRUE(EntityID::IsSameID(20, 21));
    EXPECT_FALSE(EntityID::IsSameDefault(20, 21));
    EXPECT_TRUE(EntityID::IsSameDefault(20, 40));
    EXPECT_EQ(EntityID::SetDefault(20, true), 21);
    EXPECT_EQ(EntityID::SetDefault(21, false), 20);
    // Replacing 10 by 3 keeps the flag: 3 * 2 + 1 = 7.
    EXPECT_EQ(EntityID::SetID(21, 3), 7);
}

TEST(EntityIDTest, TextForms) {
    EXPECT_EQ(EntityID::AsText(21), "Packed ID: 21. ID: 10. IsDefault: true");
    EXPECT_EQ(EntityID(20).ToString(), "Packed ID: 20. ID: 10. IsDefault: false");
    const std::pair<uint16_t, const char*> binaries[] = {
        {0, "0"}, {1, "1"}, {5, "101"}, {20, "10100"}, {65535, "1111111111111111"}};
    for (const auto& [packed, text] : binaries)
        EXPECT_EQ(EntityID::AsBinary(packed), text) << packed;
}

TEST(EntityIDTest, ANumberAboveTheFieldIsRefusedByName) {
    auto expectRefused = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const ArgumentOutOfRange& e) {
            EXPECT_EQ(e.ParamName(), "_value");
            EXPECT_STREQ(e.what(), "Maximum value is 32767");
        }
    };
    // 32768 is the first number that needs a 16th bit, which the flag's place does not leave free.
    expectRefused([] { return EntityID::SetID(21, 32768); });
    expectRefused([] { return EntityID::GetValue(32768, false); });
    expectRefused([] { return EntityID(40000, true); });
    EXPECT_EQ(EntityID::SetID(21, 32767), 65535);
}

}  // namespace
