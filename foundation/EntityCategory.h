#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// What kind of place an entity is, as the lists and the quest targets tell buildings apart.
enum class EntityCategory : uint8_t {
    None = 0,
    Farm = 1,
    NPC = 2,
    Administration = 3,
};

ENUM_NAMES(EntityCategory, None, Farm, NPC, Administration)
