#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// The kinds of quest a task manager reports; each may price skipping its duration for gems by a formula of its
// own.
enum class QuestType : uint8_t {
    None = 0,
    Lootbox = 1,
};

ENUM_NAMES(QuestType, None, Lootbox)
