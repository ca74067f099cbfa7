#pragma once

#include <cstdint>

#include "entities/components/PackedLayoutPosition.h"

// A bit field of a 16-bit pack, such as the two fields of an entity id.
using PackedLayoutPosition_USHORT = PackedLayoutPosition<uint16_t>;
