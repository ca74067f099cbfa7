#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// Whether a player spends money in the game. Bit values, so that advertising settings can hold masks of them.
enum class SpendingType : int32_t {
    Unknown = 1,
    NotSpend = 2,
    WillSpend = 4,
    IsPaying = 8,
};

ENUM_NAMES(SpendingType, Unknown, NotSpend, WillSpend, IsPaying)
