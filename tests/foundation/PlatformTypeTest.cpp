/*
 * Pins the number and name of the PlatformType members through the reflected enum information, so
 * that renumbering or renaming one fails here.
 */
#include "foundation/PlatformType.h"

#include <gtest/gtest.h>

#include <string>

TEST(PlatformTypeTest, MembersKeepTheirStoreNumbersAndNames) {
    struct Case {
        const char* name;
        int64_t value;
    } cases[] = {
        {"NONE", 0},   {"ANDROID", 1}, {"AMAZON", 2},  {"CLOUDMOO", 3}, {"SAMSUNG", 4},
        {"XIAOMI", 5}, {"MAC", 7},     {"IOS", 8},     {"WIN", 9},      {"TIZEN", 10},
        {"WEB", 11},   {"FAKE", 12},   {"BAZAAR", 25}, {"HUAWEI", 26},  {"EDITOR", 27},
    };
    const EnumInfo& info = EnumInfo::Of<PlatformType>();
    // The loop would miss a member that is in the enum but not in this table; the size comparison
    // catches it.
    ASSERT_EQ(info.Members().size(), std::size(cases));
    for (const Case& c : cases) {
        EXPECT_EQ(info.Format(c.value), c.name);
        EXPECT_EQ(info.Parse(c.name), c.value);
    }
    EXPECT_EQ(info.Format(6), "6");  // the store number nobody uses
}
