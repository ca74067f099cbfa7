/*
 * Checks that the pair types can be members of a described struct and be filled from JSON text.
 * Ranges registers its members with the reflection builder in Describe; the test overwrites an
 * instance that already holds defaults and reads it back, so a half that the text leaves out shows
 * its default.
 */
#include "foundation/Pair.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/AuthoredFields.h"
#include "foundation/FloatPair.h"
#include "foundation/IntPair.h"

namespace {

// Settings as a definition would author them: ranges of waits and rewards.
struct Ranges {
    FloatPair wait{2.0f, 4.5f};
    IntPair reward{1, 3};
    Pair<int32_t, std::string> named{7, "seven"};
    std::vector<IntPair> steps;

    static void Describe(engine::ClassBuilder<Ranges>& c) {
        c.Field("wait", &Ranges::wait).Field("reward", &Ranges::reward).Field("named", &Ranges::named);
        c.Field("steps", &Ranges::steps);
    }
};

TEST(PairTest, PairsAreReadFromAuthoredData) {
    Ranges ranges;
    ASSERT_TRUE(engine::AuthoredFields::Overwrite(ranges, R"({
        "wait": {"Left": 3, "Right": 5.5},
        "reward": {"Right": 10},
        "named": {"Right": "eight"},
        "steps": [{"Left": 1, "Right": 2}, {"Left": 5, "Right": 9}]})"));
    EXPECT_EQ(ranges.wait.Left, 3.0f);
    EXPECT_EQ(ranges.wait.Right, 5.5f);
    // Only the members named change.
    EXPECT_EQ(ranges.reward.Left, 1);
    EXPECT_EQ(ranges.reward.Right, 10);
    EXPECT_EQ(ranges.named.Left, 7);
    EXPECT_EQ(ranges.named.Right, "eight");
    // An ASSERT, because the next lines index the vector: steps starts empty and gets both of its
    // elements from the text.
    ASSERT_EQ(ranges.steps.size(), 2u);
    EXPECT_EQ(ranges.steps[1].Left, 5);
    EXPECT_EQ(ranges.steps[1].Right, 9);
}

}  // namespace
