#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// Where a task quest stands: offered, running or done.
enum class QuestState : uint8_t {
    None = 0,
    Pending = 1,
    Active = 2,
    Complete = 3,
};

ENUM_NAMES(QuestState, None, Pending, Active, Complete)
