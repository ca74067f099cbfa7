#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// The store a build is made for. 0 to 12 are the store numbers the application store layer reports (6 is not
// used); the later members are the game's own.
enum class PlatformType : int32_t {
    NONE = 0,
    ANDROID = 1,
    AMAZON = 2,
    CLOUDMOO = 3,
    SAMSUNG = 4,
    XIAOMI = 5,
    MAC = 7,
    IOS = 8,
    WIN = 9,
    TIZEN = 10,
    WEB = 11,
    FAKE = 12,
    BAZAAR = 25,
    HUAWEI = 26,
    EDITOR = 27,
};

ENUM_NAMES(PlatformType, NONE, ANDROID, AMAZON, CLOUDMOO, SAMSUNG, XIAOMI, MAC, IOS, WIN, TIZEN, WEB, FAKE, BAZAAR,
           HUAWEI, EDITOR)
