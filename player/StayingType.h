#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// Whether a player keeps playing. Bit values, so that advertising settings can hold masks of them.
enum class StayingType : int32_t {
    Unknown = 1,
    NotStay = 2,
    WillStay = 4,
};

ENUM_NAMES(StayingType, Unknown, NotStay, WillStay)
