#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// How long the levels of an upgrade list last. The spelling is the authored one and stays.
enum class UpgradePersistance : int32_t {
    Normal = 0,
    Permanent = 1,   // survives the clearing of non-permanent levels
    NotSaved = 2,    // the level is never stored
    ResetDaily = 3,  // the global level goes at the daily reset
};

ENUM_NAMES(UpgradePersistance, Normal, Permanent, NotSaved, ResetDaily)
