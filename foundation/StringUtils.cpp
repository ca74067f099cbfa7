/*
 * Builds text for signatures, links, prices and the clock. Each method returns a new string and
 * keeps nothing between calls.
 */
#include "foundation/StringUtils.h"

#include "engine/crypto/Md5.h"
#include "foundation/Clocks.h"
#include "foundation/InvariantNumber.h"

std::string StringUtils::Md5Sum(std::string_view strToEncrypt, std::string_view pSole) {
    std::string salted;
    salted.reserve(strToEncrypt.size() + pSole.size());
    salted += strToEncrypt;
    salted += pSole;
    return engine::Md5::Hex(salted);
}

std::string StringUtils::EscapeURL(std::string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // An escaped byte takes three characters, so this covers the longest result without growing
    // again.
    out.reserve(url.size() * 3);
    for (char c : url) {
        // A plain char can be negative above 0x7F, and the shift below would then index outside
        // kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += c;
        } else if (byte == ' ') {
            out += "%20";
        } else {
            // The high four bits come first: byte 0xE9 becomes "%E9".
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        }
    }
    return out;
}

std::string StringUtils::formatPrice(int32_t pPrice) {
    // The magnitude in 64 bits, so the smallest 32-bit value has one too.
    const int64_t price = pPrice;
    const std::string digits = InvariantNumber::Format(price < 0 ? -price : price);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (price < 0) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        // A space goes in wherever a multiple of three digits remains: 1234567 gets one with 6
        // left and one with 3 left. The test on i keeps 123 from starting with a space.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

std::string StringUtils::time() {
    return InvariantNumber::Format(Clocks::time);
}
