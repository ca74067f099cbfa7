#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// The traditional zip encryption: three 32-bit keys stirred by every byte of the passphrase and then by every
// byte of plain text. It is done here rather than by the zip library, whose version pays a call to a checksum
// function for every byte, which was most of the time a save took to load.
class ZipCipher {
public:
    explicit ZipCipher(std::string_view passphrase);

    void Encrypt(uint8_t* data, size_t count);
    void Decrypt(uint8_t* data, size_t count);

private:
    uint8_t Stream() const {
        const uint32_t t = (keys_[2] | 2u) & 0xFFFFu;
        return static_cast<uint8_t>((t * (t ^ 1u)) >> 8);
    }
    void Update(uint8_t plain);

    uint32_t keys_[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};

}  // namespace engine
