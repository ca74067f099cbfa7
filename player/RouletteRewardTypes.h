#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// The kinds of roulette prize; saved prize records hold the number.
enum class RouletteRewardTypes : int32_t {
    coin = 0,  // a multiple of the best farm income
    star = 1,  // a percentage of the player's goods
    ruby = 2,  // a plain count
    time = 3,  // one more level of a town upgrade
};

ENUM_NAMES(RouletteRewardTypes, coin, star, ruby, time)
