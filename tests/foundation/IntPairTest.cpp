/*
 * Checks that IntPair::GetRandom passes its two values to the installed random source as limits,
 * and gives the left one when the right is not above it.
 */
#include "foundation/IntPair.h"

#include <gtest/gtest.h>

#include "engine/time/Random.h"

TEST(IntPairTest, DrawsFromTheSharedSourceBelowRight) {
    engine::ScriptedRandom random;
    engine::RandomScope scope(random);
    random.QueueInt(4);
    EXPECT_EQ(IntPair(2, 6).GetRandom(), 4);
    ASSERT_EQ(random.IntDraws().size(), 1u);
    EXPECT_EQ(random.IntDraws()[0].a, 2);
    EXPECT_EQ(random.IntDraws()[0].b, 6);
}

TEST(IntPairTest, GivesLeftWhenRightIsNotAbove) {
    engine::SeededRandom random(7);
    engine::RandomScope scope(random);
    // Repeated because a single draw could match by chance.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(IntPair(3, 3).GetRandom(), 3);
        EXPECT_EQ(IntPair(5, 2).GetRandom(), 5);
    }
}
