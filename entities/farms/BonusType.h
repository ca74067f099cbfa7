#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// What one step of an upgrade list does to the bonus that the list feeds.
enum class BonusType : uint8_t {
    Income = 0,          // multiplies the drop multiplier
    Time = 1,            // multiplies the time multiplier
    Automatization = 2,  // production loops
    SeedBonus = 3,       // adds to the seed bonus
    Manual = 4,          // no effect on a bonus
    OnceQuickSeed = 5,   // one-time effects when the level is passed
    OnceTimeSkip = 6,
};

ENUM_NAMES(BonusType, Income, Time, Automatization, SeedBonus, Manual, OnceQuickSeed, OnceTimeSkip)
