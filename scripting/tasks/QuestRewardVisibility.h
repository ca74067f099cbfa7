#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// How a quest's reward shows in a reward list.
enum class QuestRewardVisibility : uint8_t {
    None = 0,
    Normal = 1,
    Hidden = 2,
    Mystery = 3,
};

ENUM_NAMES(QuestRewardVisibility, None, Normal, Hidden, Mystery)
