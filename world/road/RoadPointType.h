#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// The look of a road cell. Up to 15 it is the mask of the neighbouring cells: Left a cell one width along +x,
// Right one along -x, Top one height along -z, Bottom one along +z. From 16 on the kinds the neighbours cannot
// tell: a railway crossing (kept whatever the neighbours) and the pedestrian crossings.
enum class RoadPointType : int32_t {
    None = 0,
    Left = 1,
    Right = 2,
    LineLR = 3,
    Top = 4,
    TurnLT = 5,
    TurnRT = 6,
    CrossRLT = 7,
    Bottom = 8,
    TurnLB = 9,
    TurnRB = 10,
    CrossRLB = 11,
    LineUD = 12,
    CrossLTB = 13,
    CrossRTB = 14,
    Cross4 = 15,
    CrossRailway = 16,
    CrossLeft = 17,
    CrossRight = 18,
    CrossTop = 19,
    CrossBottom = 20,
    CrossLR = 21,
    CrossTB = 22,
};

ENUM_NAMES(RoadPointType, None, Left, Right, LineLR, Top, TurnLT, TurnRT, CrossRLT, Bottom, TurnLB, TurnRB, CrossRLB,
           LineUD, CrossLTB, CrossRTB, Cross4, CrossRailway, CrossLeft, CrossRight, CrossTop, CrossBottom, CrossLR,
           CrossTB)
