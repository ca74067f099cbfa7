/*
 * Computes MD5 digests through OpenSSL's one-shot EVP call and renders them as text. Hex relies on
 * Of, so a failed digest appears as 32 zero digits.
 */
#include "engine/crypto/Md5.h"

#include <openssl/evp.h>

#include "engine/log/Log.h"

namespace engine {

Md5::Digest Md5::Of(std::string_view bytes) {
    Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != digest.size()) {
        Log::Error("MD5 is not available from the crypto library");
        digest.fill(0);
    }
    return digest;
}

std::string Md5::Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const Digest digest = Of(bytes);
    std::string out;
    out.reserve(digest.size() * 2);
    for (uint8_t b : digest) {
        // High nibble first: byte 0x4f becomes "4f".
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0f];
    }
    return out;
}

}  // namespace engine
