#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// The kinds of quest whose durations can be skipped for gems; each may price its skip by a formula of its own.
enum class QuestType : int32_t {
    None = 0,
    Lootbox = 1,
};

ENUM_NAMES(QuestType, None, Lootbox)
