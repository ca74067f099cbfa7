#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// What kind of work a production building does; the screens read it.
enum class EntityJobCategory : uint8_t { None = 0, ItemCraft = 1, ItemGrow = 2, HeroRespawn = 3 };

ENUM_NAMES(EntityJobCategory, None, ItemCraft, ItemGrow, HeroRespawn)
