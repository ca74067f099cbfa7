/*
 * Covers filters that judge an item by its tag bits, and the lists built on them. GetByItem goes
 * through the elements in order and returns the value of the first whose filter accepts the item,
 * or else the caller's default; CountByTag holds numbers and RangeByTag holds pairs. The remaining
 * tests narrow the masks to the tags in use and read a list from authored text.
 */
#include "foundation/ValueByTag.h"

#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/AuthoredFields.h"
#include "foundation/CountByTag.h"
#include "foundation/RangeByTag.h"

namespace {

class ValueByTagTest : public ItemFixture {};

TEST_F(ValueByTagTest, AFilterWantsOneIncludedTagAndNoExcludedOne) {
    ItemData* both = AddItem("both", 3);
    ItemData* seed = AddItem("seed", 1);
    ItemData* none = AddItem("none", 0);
    ItemData* top = AddItem("top", static_cast<int32_t>(0x80000000u | 2u));
    struct Case {
        int32_t include;
        int32_t exclude;
        bool untagged;
        ItemData* item;
        bool accepted;
    };
    // The item "both" has tags 3, that is 1 and 2: include 2 shares a bit with it, but exclude 1
    // does too and wins. An item without tags shares no bit with any mask, so only IncludeUntagged
    // lets it in. For "top", include -1 keeps bit 31 and the result is negative, so it is refused;
    // include 2 leaves just 2 and passes.
    const Case cases[] = {
        {2, 0, false, both, true},
        {2, 0, false, seed, false},
        {2, 1, false, both, false},
        {2147483647, 0, false, none, false},
        {2147483647, 0, true, none, true},
        {0, 0, true, none, true},
        {0, 0, true, seed, false},
        // The shared bits are read as a signed number: bit 31 alone is below 0.
        {static_cast<int32_t>(0x80000000u), 0, false, top, false},
        {-1, 0, false, top, false},
        {2, 0, false, top, true},
        {2, 0, false, nullptr, false},
    };
    for (const Case& c : cases) {
        ValueByTag::Filter filter;
        filter.TagInclude = c.include;
        filter.TagExclude = c.exclude;
        filter.IncludeUntagged = c.untagged;
        EXPECT_EQ(filter.CheckFilter(c.item), c.accepted) << c.include << " " << c.exclude << " " << c.untagged;
    }
    EXPECT_EQ(ValueByTag::Filter().TagInclude, 2147483647);
}

TEST_F(ValueByTagTest, TheFirstAcceptingElementGivesTheValue) {
    CountByTag counts;
    counts.Values.resize(2);
    counts.Values[0].Filter.TagInclude = 2;
    counts.Values[0].Value = 5;
    // This element keeps the default include mask, so it catches the tagged items that the first
    // one refuses. An untagged item still falls through to the default 9.
    counts.Values[1].Value = 1;
    EXPECT_EQ(counts.GetByItem(AddItem("fruit", 2), 9), 5);
    EXPECT_EQ(counts.GetByItem(AddItem("seed", 1), 9), 1);
    EXPECT_EQ(counts.GetByItem(nullptr, 9), 9);
    EXPECT_EQ(counts.GetByItem(AddItem("stone", 0), 9), 9);

    RangeByTag ranges;
    ranges.Values.resize(1);
    ranges.Values[0].Filter.TagInclude = 4;
    ranges.Values[0].Value = IntPair(2, 6);
    EXPECT_EQ(ranges.GetByItem(AddItem("pearl", 4), IntPair(0, 1)).Right, 6);
    EXPECT_EQ(ranges.GetByItem(AddItem("plain", 1), IntPair(0, 1)).Right, 1);
}

TEST_F(ValueByTagTest, RefreshingMasksTheFiltersToTheItemTags) {
    // The databases listed here supply the tags that the masks are cut down to.
    DB::AllDatabases = {items};
    CountByTag counts;
    counts.Values.resize(1);
    counts.Values[0].Filter.TagExclude = -1;
    counts.RefreshFilters();
    // The default mask and -1 both shrink to 7, which is bits 1, 2 and 4.
    EXPECT_EQ(counts.Values[0].Filter.TagInclude, 7);
    EXPECT_EQ(counts.Values[0].Filter.TagExclude, 7);
}

TEST_F(ValueByTagTest, RangesAreAuthoredAsFiltersAndPairs) {
    engine::LogCapture log;
    RangeByTag ranges;
    EXPECT_TRUE(engine::AuthoredFields::Overwrite(
        ranges,
        R"({"Values": [{"Filter": {"TagInclude": 4}, "Value": {"Left": 2, "Right": 6}}, {"Value": {"Left": 1}}]})"));
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_EQ(ranges.Values.size(), 2u);
    EXPECT_EQ(ranges.Values[0].Filter.TagInclude, 4);
    EXPECT_EQ(ranges.Values[0].Value.Left, 2);
    EXPECT_EQ(ranges.Values[0].Value.Right, 6);
    // The second element has no "Filter" in the text, so its filter keeps the default mask.
    EXPECT_EQ(ranges.Values[1].Filter.TagInclude, 2147483647);
    EXPECT_EQ(ranges.Values[1].Value.Left, 1);
}

}  // namespace
