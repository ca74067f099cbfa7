#include "foundation/Base64.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kNotBase64 = 0xFF;

constexpr std::array<uint8_t, 256> MakeValues() {
    std::array<uint8_t, 256> values{};
    for (auto& v : values)
        v = kNotBase64;
    for (uint8_t i = 0; i < 64; ++i)
        values[static_cast<uint8_t>(kAlphabet[i])] = i;
    return values;
}
constexpr std::array<uint8_t, 256> kValues = MakeValues();

std::string Describe(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7F) return std::string("'") + c + "'";
    static const char kHex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + kHex[u >> 4] + kHex[u & 15];
}

[[noreturn]] void Fail(const std::string& what) {
    throw Base64::FormatError("not Base64: " + what);
}

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t n = uint32_t{bytes[i]} << 16;
        if (rest == 2) n |= uint32_t{bytes[i + 1]} << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::vector<uint8_t> Base64::Decode(std::string_view text) {
    return DecodeChecked(text, false);
}

std::vector<uint8_t> Base64::DecodeLenient(std::string_view text) {
    return DecodeChecked(text, true);
}

std::vector<uint8_t> Base64::DecodeChecked(std::string_view text, bool paddingOptional) {
    // The padding is the run of "=" at the very end; any "=" before it is misplaced.
    size_t data = text.size();
    while (data > 0 && text[data - 1] == '=')
        --data;
    for (size_t i = 0; i < data; ++i)
        if (kValues[static_cast<unsigned char>(text[i])] == kNotBase64)
            Fail(Describe(text[i]) + " at position " + std::to_string(i));
    const size_t padding = text.size() - data;
    if (padding > 2) Fail("more than two '=' at the end");
    if (data % 4 == 1) Fail("a length of " + std::to_string(text.size()) + " characters cannot be decoded");
    if (padding > 0 && (data + padding) % 4 != 0) Fail("the '=' padding does not fill the last group of four");
    if (padding == 0 && data % 4 != 0 && !paddingOptional)
        Fail("a length of " + std::to_string(text.size()) + " characters is not a multiple of four");

    std::vector<uint8_t> out;
    out.reserve(data / 4 * 3 + 2);
    uint32_t group = 0;
    int filled = 0;
    for (size_t i = 0; i < data; ++i) {
        group = (group << 6) | kValues[static_cast<unsigned char>(text[i])];
        if (++filled == 4) {
            out.push_back(static_cast<uint8_t>(group >> 16));
            out.push_back(static_cast<uint8_t>(group >> 8));
            out.push_back(static_cast<uint8_t>(group));
            group = 0;
            filled = 0;
        }
    }
    if (filled == 2) {
        out.push_back(static_cast<uint8_t>(group >> 4));
    } else if (filled == 3) {
        out.push_back(static_cast<uint8_t>(group >> 10));
        out.push_back(static_cast<uint8_t>(group >> 2));
    }
    return out;
}
