#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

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

// Authored data names the platform by member name ("AMAZON") or by store number.
inline std::optional<int64_t> ReadEnumName(std::type_identity<PlatformType>, std::string_view text) {
    return EnumInfo::Of<PlatformType>().Parse(text);
}
