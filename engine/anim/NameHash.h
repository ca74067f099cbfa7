#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

namespace name_hash_detail {
constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
inline constexpr std::array<uint32_t, 256> kTable = MakeTable();
}  // namespace name_hash_detail

// The 32-bit hash by which animation parameters and states are named: CRC-32 (the IEEE polynomial, as zip
// uses) of the name's UTF-8 bytes. The empty name hashes to 0, so a name that was never set reads as empty.
// Every caller that names an animation parameter or state must hash through here.
class NameHash {
public:
    static constexpr int32_t Of(std::string_view name) {
        uint32_t crc = 0xFFFFFFFFu;
        for (char c : name)
            crc = name_hash_detail::kTable[(crc ^ static_cast<uint8_t>(c)) & 0xFFu] ^ (crc >> 8);
        return static_cast<int32_t>(crc ^ 0xFFFFFFFFu);
    }
};

}  // namespace engine
