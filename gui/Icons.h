#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// The kinds of icon a bubble over a map object can show; each is a position in the bubbles' icon table.
// Only the kinds the game asks for by name are listed.
enum class Icons : int32_t {
    basket_start = 4,
    hand = 5,
    handPoint = 6,
    wip = 18,
};

ENUM_NAMES(Icons, basket_start, hand, handPoint, wip)
