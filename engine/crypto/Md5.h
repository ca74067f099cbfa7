#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// MD5 digests (RFC 1321). The game server signs requests with them; they guard against mistakes, not attackers.
class Md5 {
public:
    using Digest = std::array<uint8_t, 16>;

    // All zero bytes, with an error line, when the crypto library refuses MD5 (a FIPS-only build).
    static Digest Of(std::string_view bytes);
    // The digest as 32 lower-case hexadecimal digits, two per byte.
    static std::string Hex(std::string_view bytes);
};

}  // namespace engine
