/*
 * Converts bytes to Base64 text and back through one alphabet and its reverse table, which is
 * built at compile time. Both public decoders share DecodeChecked and differ only in whether
 * missing padding is accepted. Decoding strips the padding, converts whole groups of four, checks
 * the length rules and then converts the last partial group. A fault throws FormatError, so a
 * caller never receives partly decoded bytes.
 */
#include "foundation/Base64.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Real values end at 63, so the high bit marks a stranger even after several values are ORed
// together.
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
    // Printable characters are quoted; spaces, control characters and bytes from 0x7F up are shown
    // in hex, so they stay visible in the message.
    if (u >= 0x21 && u < 0x7F) return std::string("'") + c + "'";
    static const char kHex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + kHex[u >> 4] + kHex[u & 15];
}

[[noreturn]] void Fail(const std::string& what) {
    throw Base64::FormatError("not Base64: " + what);
}

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    // Written through a pointer into text of the final size: save archives are hundreds of kilobytes.
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    char* to = out.data();
    size_t i = 0;
    // Three bytes form 24 bits, cut into four 6-bit indices: "Man" is 0x4D616E, giving 19, 22, 5,
    // 46 and so "TWFu".
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        to[0] = kAlphabet[(n >> 18) & 63];
        to[1] = kAlphabet[(n >> 12) & 63];
        to[2] = kAlphabet[(n >> 6) & 63];
        to[3] = kAlphabet[n & 63];
        to += 4;
    }
    const size_t rest = bytes.size() - i;
    // The text was prefilled with "=", so only the data characters are written: a lone "M" gives
    // "TQ==".
    if (rest > 0) {
        uint32_t n = uint32_t{bytes[i]} << 16;
        if (rest == 2) n |= uint32_t{bytes[i + 1]} << 8;
        to[0] = kAlphabet[(n >> 18) & 63];
        to[1] = kAlphabet[(n >> 12) & 63];
        if (rest == 2) to[2] = kAlphabet[(n >> 6) & 63];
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
    // Whole groups of four are checked and decoded in one pass; a group with a stranger in it is looked at
    // again only to name the first one.
    const auto firstStranger = [&](size_t from, size_t to) {
        // Returns normally when the range holds no stranger; positions count from the start of the
        // whole text.
        for (size_t i = from; i < to; ++i)
            if (kValues[static_cast<unsigned char>(text[i])] == kNotBase64)
                Fail(Describe(text[i]) + " at position " + std::to_string(i));
    };
    const size_t whole = data / 4 * 4;
    // Two spare bytes cover the most a partial group can add; the resize at the end cuts what was
    // not used.
    std::vector<uint8_t> out(whole / 4 * 3 + 2);
    uint8_t* to = out.data();
    for (size_t i = 0; i < whole; i += 4) {
        const uint8_t a = kValues[static_cast<unsigned char>(text[i])];
        const uint8_t b = kValues[static_cast<unsigned char>(text[i + 1])];
        const uint8_t c = kValues[static_cast<unsigned char>(text[i + 2])];
        const uint8_t d = kValues[static_cast<unsigned char>(text[i + 3])];
        // One test covers four characters. When it hits, at least one of them is a stranger, so
        // firstStranger throws and the group is never built from marker values.
        if ((a | b | c | d) & 0x80) firstStranger(i, i + 4);
        const uint32_t group = (uint32_t{a} << 18) | (uint32_t{b} << 12) | (uint32_t{c} << 6) | d;
        to[0] = static_cast<uint8_t>(group >> 16);
        to[1] = static_cast<uint8_t>(group >> 8);
        to[2] = static_cast<uint8_t>(group);
        to += 3;
    }
    // Runs before the length checks, so a bad character or a misplaced "=" in the tail is reported
    // ahead of a wrong length.
    firstStranger(whole, data);
    const size_t padding = text.size() - data;
    if (padding > 2) Fail("more than two '=' at the end");
    // A single leftover character carries 6 bits, too few for a byte, so lenient decoding refuses
    // it too.
    if (data % 4 == 1) Fail("a length of " + std::to_string(text.size()) + " characters cannot be decoded");
    // Padding that is present must be right even in lenient decoding: "TWF==" has 3 + 2 characters
    // and fails.
    if (padding > 0 && (data + padding) % 4 != 0) Fail("the '=' padding does not fill the last group of four");
    if (padding == 0 && data % 4 != 0 && !paddingOptional)
        Fail("a length of " + std::to_string(text.size()) + " characters is not a multiple of four");

    uint32_t group = 0;
    const size_t filled = data - whole;
    for (size_t i = whole; i < data; ++i)
        group = (group << 6) | kValues[static_cast<unsigned char>(text[i])];
    // Two characters hold 12 bits, of which the upper 8 are the byte: "TQ" gives 19 * 64 + 16 =
    // 1232, and 1232 >> 4 is 77, "M". Three hold 18 bits and give two bytes.
    if (filled == 2) {
        *to++ = static_cast<uint8_t>(group >> 4);
    } else if (filled == 3) {
        *to++ = static_cast<uint8_t>(group >> 10);
        *to++ = static_cast<uint8_t>(group >> 2);
    }
    out.resize(static_cast<size_t>(to - out.data()));
    return out;
}
