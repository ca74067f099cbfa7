#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/image/Image.h"

namespace engine {

// What one HTTP exchange answered. `error` is empty on success; a transport failure, a refused address, the time
// limit or a status of 400 or more fill it. No error text holds the address's query or a form value.
struct HttpReply {
    int32_t status = 0;
    std::vector<uint8_t> bytes;
    std::string text;
    std::string error;
    // The decoded picture of a picture download that succeeded.
    std::optional<Image> picture;

    bool Ok() const { return error.empty(); }
};

}  // namespace engine
