#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// What a node of the walking grid is to the people walking it: open ground, carriageway, pavement, an authored
// path, the stripes of a pedestrian crossing, or a bridge.
enum class NodeTag : uint32_t { BASIC_GROUND = 0, ROAD = 1, SIDEWALK = 2, PATH = 3, CROSS_PATH = 4, BRIDGE = 5 };

ENUM_NAMES(NodeTag, BASIC_GROUND, ROAD, SIDEWALK, PATH, CROSS_PATH, BRIDGE)
