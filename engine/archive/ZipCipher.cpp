/*
 * Applies the traditional zip stream cipher in place. The passphrase primes three chained keys,
 * and each data byte then advances them, so bytes must be processed in order and decryption must
 * start from the same freshly primed state.
 */
#include "engine/archive/ZipCipher.h"

#include "engine/anim/NameHash.h"

namespace engine {

namespace {

inline uint32_t CrcStep(uint32_t crc, uint8_t byte) {
    // The zip format's CRC-32, one byte at a time, on the table the name hashes use.
    return name_hash_detail::kTable[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
}

}  // namespace

ZipCipher::ZipCipher(std::string_view passphrase) {
    for (char c : passphrase)
        Update(static_cast<uint8_t>(c));
}

void ZipCipher::Update(uint8_t plain) {
    keys_[0] = CrcStep(keys_[0], plain);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFFu)) * 134775813u + 1u;
    keys_[2] = CrcStep(keys_[2], static_cast<uint8_t>(keys_[1] >> 24));
}

void ZipCipher::Encrypt(uint8_t* data, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const uint8_t plain = data[i];
        data[i] = plain ^ Stream();
        Update(plain);
    }
}

void ZipCipher::Decrypt(uint8_t* data, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // The keys advance on the plain byte in both directions, so it is recovered before Update.
        const uint8_t plain = data[i] ^ Stream();
        data[i] = plain;
        Update(plain);
    }
}

}  // namespace engine
