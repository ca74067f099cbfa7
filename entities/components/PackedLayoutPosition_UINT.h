#pragma once

#include <cstdint>

#include "entities/components/PackedLayoutPosition.h"

// A bit field of a 32-bit pack.
using PackedLayoutPosition_UINT = PackedLayoutPosition<uint32_t>;
