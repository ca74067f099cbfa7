/*
 * Checks fields of a few bits packed into a 16 or 32 bit word. A field is made from a size and an
 * offset, from which its largest value and its mask follow; Set returns the word with the field
 * replaced, and Get reads the field back.
 */
#include "entities/components/PackedLayoutPosition.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "entities/components/ArgumentOutOfRange.h"
#include "entities/components/PackedLayoutPosition_UINT.h"
#include "entities/components/PackedLayoutPosition_USHORT.h"

namespace {

TEST(PackedLayoutPositionTest, FifteenBitsAboveBitZeroKeepBitZero) {
    const PackedLayoutPosition_USHORT field(15, 1);
    EXPECT_EQ(field.maxValue, 32767);
    EXPECT_EQ(field.bitOffset, 1);
    // 15 ones shifted up by 1 give 0xFFFE, which leaves bit 0 to its neighbour.
    EXPECT_EQ(field.maskSelect, 0xFFFE);
    for (uint16_t pack : {uint16_t{0}, uint16_t{1}}) {
        const uint16_t set = field.Set(pack, uint16_t{32767});
        EXPECT_EQ(field.Get(set), 32767);
        EXPECT_EQ(set & 1, pack & 1);
    }
    uint16_t pack = 1;
    try {
        // The error is thrown before the assignment, so pack keeps its 1.
        pack = field.Set(pack, uint16_t{32768});
        ADD_FAILURE() << "no error";
    } catch (const ArgumentOutOfRange& e) {
        EXPECT_EQ(e.ParamName(), "_value");
        EXPECT_STREQ(e.what(), "Maximum value is 32767");
    }
    EXPECT_EQ(pack, 1);
}

TEST(PackedLayoutPositionTest, SizesAndOffsetsWrapAtThirtyTwoAndMasksAreCutToTheWord) {
    const PackedLayoutPosition_UINT wrapped(33, 34);  // one bit at bit 2
    EXPECT_EQ(wrapped.maxValue, 1);
    EXPECT_EQ(wrapped.bitOffset, 2);
    EXPECT_EQ(wrapped.maskSelect, 4u);

    const PackedLayoutPosition_USHORT high(8, 12);  // bits 12..19 of which 12..15 fit
    EXPECT_EQ(high.maxValue, 255);
    // 255 shifted by 12 is 0xFF000, and a 16 bit word keeps 0xF000 of it. The largest value stays
    // 255 although only 4 bits fit.
    EXPECT_EQ(high.maskSelect, 0xF000);
    EXPECT_EQ(high.Set(0x0FFF, uint16_t{0xF}), 0xFFFF);

    const PackedLayoutPosition_UINT top(31, 1);
    EXPECT_EQ(top.maxValue, 2147483647);
    EXPECT_EQ(top.maskSelect, 0xFFFFFFFEu);
    EXPECT_EQ(top.Get(top.Set(1u, 2147483647u)), 2147483647u);
}

TEST(PackedLayoutPositionTest, FlagsAndComparison) {
    const PackedLayoutPosition_UINT flag(1, 5);
    EXPECT_EQ(flag.Set(0u, true), 32u);
    // Bit 5 is worth 32, and 0xFF without it is 0xDF.
    EXPECT_EQ(flag.Set(0xFFu, false), 0xDFu);
    // Only bit 5 counts: 32 and 33 differ in bit 0 alone, while 1 lacks bit 5.
    EXPECT_TRUE(flag.Compare(32u, 33u));
    EXPECT_FALSE(flag.Compare(32u, 1u));
}

}  // namespace
