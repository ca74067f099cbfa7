/*
 * Checks that GetCopy gives an equal Stat whose later changes leave the source alone.
 */
#include "foundation/Stat.h"

#include <gtest/gtest.h>

namespace {

TEST(StatTest, ACopyIsEqualButSeparate) {
    Stat stat(Stat::Identifier::Damage, Stat::Modifier::Add_Percent, 15);
    Stat copy = stat.GetCopy();
    EXPECT_EQ(copy, stat);
    EXPECT_NE(&copy, &stat);
    copy.amount = 20;
    EXPECT_EQ(stat.amount, 15);
}

}  // namespace
