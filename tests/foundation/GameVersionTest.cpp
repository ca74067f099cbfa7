/*
 * Checks how GameVersion is parsed, ordered, written as text and cached as the current version.
 * The last test replaces the device facts and resets both caches around its work, because they
 * would otherwise carry a version from one test to another.
 */
#include "foundation/GameVersion.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/device/DeviceFacts.h"
#include "foundation/CurrentBundle.h"

TEST(GameVersionTest, ParsesMajorAndMinorAtPointsAndCommas) {
    // A missing minor is 0, and pieces after the second are ignored even when they are not
    // numbers, as in "3.1.x".
    struct Case {
        std::string text;
        int32_t major, minor;
    } cases[] = {
        {"2", 2, 0}, {"1,7", 1, 7}, {"1.4.2", 1, 4}, {"1.10", 1, 10}, {"0.0", 0, 0}, {"3.1.x", 3, 1},
    };
    for (const Case& c : cases) {
        const GameVersion v(c.text);
        EXPECT_EQ(v.Major, c.major) << c.text;
        EXPECT_EQ(v.Minor, c.minor) << c.text;
    }
}

TEST(GameVersionTest, APieceThatIsNoNumberIsAFailure) {
    // A piece must be a number as a whole, so "1.2b" fails, and it must fit in 32 bits, which
    // 99999999999 does not.
    for (const char* text : {"", "1.", ".5", "1.2b", "x", "1..2", "99999999999.1"})
        EXPECT_THROW(GameVersion{std::string(text)}, std::invalid_argument) << text;
}

TEST(GameVersionTest, OrdersByMajorThenMinorAsNumbers) {
    EXPECT_GT(GameVersion("1.10"), GameVersion("1.9"));
    EXPECT_GT(GameVersion("2.0"), GameVersion("1.99"));
    EXPECT_LE(GameVersion("1.5"), GameVersion("1.5"));
    EXPECT_LT(GameVersion(1, 5), GameVersion(1, 6));
    EXPECT_EQ(GameVersion("1,7"), GameVersion(1, 7));
    EXPECT_NE(GameVersion(1, 7), GameVersion(7, 1));
    EXPECT_EQ(GameVersion(1, 7).GetHashCode(), GameVersion("1.7").GetHashCode());
}

TEST(GameVersionTest, DefinedTextAndSaveForm) {
    EXPECT_FALSE(GameVersion("0.0").IsDefined());
    EXPECT_TRUE(GameVersion("0.1").IsDefined());
    // Adding the parts would mislead here: 2147483647 + 1 and -2147483648 - 1 both leave the
    // 32-bit range, yet the first is defined and the second is not.
    EXPECT_TRUE(GameVersion("2147483647.1").IsDefined());
    EXPECT_FALSE(GameVersion("-2147483648.-1").IsDefined());
    EXPECT_EQ(GameVersion("1.10").ToString(), "1.10");
    EXPECT_EQ(GameVersion("2").ToString(), "2.0");
}

TEST(GameVersionTest, CurrentIsParsedAgainUntilDefinedThenKept) {
    engine::FakeDeviceFacts facts;
    engine::DeviceScope scope(facts);
    auto runningVersion = [&facts](const char* text) {
        facts.application.version = text;
        // The bundle's cache is dropped so that the new text is seen; GameVersion's own is left
        // alone, since its keeping is what is tested.
        CurrentBundle::ResetCache();
    };

    GameVersion::ResetCurrent();
    runningVersion("0.0");
    EXPECT_EQ(GameVersion::Current(), GameVersion(0, 0));
    runningVersion("1.3");
    EXPECT_EQ(GameVersion::Current(), GameVersion(1, 3));  // "0.0" was not kept
    runningVersion("2.0");
    EXPECT_EQ(GameVersion::Current(), GameVersion(1, 3));  // "1.3" was
    CurrentBundle::ResetCache();
    GameVersion::ResetCurrent();
}
