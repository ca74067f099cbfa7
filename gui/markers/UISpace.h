#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// Where a pointer's target lives: an element of the interface, or an object of the town seen by the game camera.
enum class UISpace : int32_t {
    ScreenSpace = 0,
    WorldSpace = 1,
};

ENUM_NAMES(UISpace, ScreenSpace, WorldSpace)
