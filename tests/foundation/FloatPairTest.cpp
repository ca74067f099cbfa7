/*
 * Checks that FloatPair::GetRandom makes one draw from the installed random source, with the
 * pair's two values as the range.
 */
#include "foundation/FloatPair.h"

#include <gtest/gtest.h>

#include "engine/time/Random.h"

TEST(FloatPairTest, DrawsBetweenBothEndsFromTheSharedSource) {
    engine::ScriptedRandom random;
    engine::RandomScope scope(random);
    random.QueueFloat(1.5f);
    EXPECT_EQ(FloatPair(1.0f, 2.0f).GetRandom(), 1.5f);
    ASSERT_EQ(random.FloatDraws().size(), 1u);
    EXPECT_EQ(random.FloatDraws()[0].a, 1.0f);
    EXPECT_EQ(random.FloatDraws()[0].b, 2.0f);
}
