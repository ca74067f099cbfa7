#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// How the screens show a change of an item: the category settings of item definitions name one for every gain.
enum class DisplayType : int32_t {
    Normal = 0,
    Popup = 1,
    DoNotShow = 2,
    Hidden = 3,
    Drop = 4,
    Message = 5,
    Fountain = 6,
};

ENUM_NAMES(DisplayType, Normal, Popup, DoNotShow, Hidden, Drop, Message, Fountain)
