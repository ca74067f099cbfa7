#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// The form fields of a game-server request. Member names are the field names as sent, and the numeric order is
// the order in which the request signature takes the values.
enum class StoreParamName : int32_t {
    NONE = 0,
    userID = 1,
    MODE = 2,
    FOLDER = 3,
    Bundle = 4,
    Platform = 5,
    AppVersion = 6,
    URL = 7,
    Level = 8,
    EntityID = 9,
    FriendID = 10,
    Data = 11,
};

ENUM_NAMES(StoreParamName, NONE, userID, MODE, FOLDER, Bundle, Platform, AppVersion, URL, Level, EntityID, FriendID,
           Data)
