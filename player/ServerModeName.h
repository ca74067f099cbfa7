#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// The modes of a game-server request; member names are the modes as sent.
enum class ServerModeName : int32_t {
    NONE = 0,
    SAVE = 1,
    PROFILE = 2,
    DROP = 3,
    FILE = 4,
    CLOUD = 5,
    GIFT_DEL = 6,
    GIFT_REQ = 7,
    GIFT_SEND = 8,
    POST_GIFT = 9,
    LIKE = 10,
    INFO = 11,
};

ENUM_NAMES(ServerModeName, NONE, SAVE, PROFILE, DROP, FILE, CLOUD, GIFT_DEL, GIFT_REQ, GIFT_SEND, POST_GIFT, LIKE, INFO)
