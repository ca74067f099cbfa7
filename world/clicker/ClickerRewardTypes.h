#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// How a clicker reward's count is worked out at a tap.
enum class ClickerRewardTypes : int32_t {
    coin_income_max = 0,  // the best farm income times the authored count
    item = 1,             // the authored count
    star_income_min = 2,  // the smallest candy yield among the farms; the count is not applied
};

ENUM_NAMES(ClickerRewardTypes, coin_income_max, item, star_income_min)
