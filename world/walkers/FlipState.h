#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// Which way a flat figure is to face. Right is the mirrored drawing, Left the one as drawn.
enum class FlipState : uint8_t { Unchanged = 0, Right = 1, Left = 2 };

ENUM_NAMES(FlipState, Unchanged, Right, Left)
