#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// The state of an entity. The base class gives the states no meaning; entity classes, components (the animator
// maps states to animations) and views do.
enum class EntityState : uint8_t {
    NONE = 0,
    BUILD = 1,
    UPGRADE = 2,
    IDLE = 3,
    PRODUCE = 4,
    MOVE = 5,
    ATTACK = 6,
    BROKEN = 7,
    STATIC = 8,
    AWAY = 9,
    QUEST = 10,
    MOVE_IN = 11,
    MOVE_OUT = 12,
    MOVE_OUT_SAD = 13,
};

ENUM_NAMES(EntityState, NONE, BUILD, UPGRADE, IDLE, PRODUCE, MOVE, ATTACK, BROKEN, STATIC, AWAY, QUEST, MOVE_IN,
           MOVE_OUT, MOVE_OUT_SAD)
