/*
 * Changes letter case in UTF-8 text and fills numbered placeholders. The case functions share
 * Mapped, which decodes a code point with Next, maps it with Lower or Upper and encodes it again
 * with Append. Bytes that do not decode are copied through untouched.
 */
#include "gui/text/LocaleText.h"

#include <cstdint>

namespace {

// One code point from UTF-8 at `at`, moving past it; a byte that starts no valid sequence is taken as itself, so
// a broken text comes back unchanged.
char32_t Next(std::string_view text, size_t& at, size_t& length) {
    // A plain char may be signed, which would make bytes from 0x80 up compare as negative.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    length = 1;
    char32_t cp = first;
    if (first >= 0xC0 && first < 0xE0 && at + 1 < text.size() && (byte(at + 1) & 0xC0) == 0x80) {
        length = 2;
        // The lead byte gives five bits and the next one six: 0xD0 0x96 becomes 0x400 | 0x16 =
        // 0x416.
        cp = ((first & 0x1Fu) << 6) | (byte(at + 1) & 0x3Fu);
    } else if (first >= 0xE0 && first < 0xF0 && at + 2 < text.size() && (byte(at + 1) & 0xC0) == 0x80 &&
               (byte(at + 2) & 0xC0) == 0x80) {
        length = 3;
        cp = ((first & 0x0Fu) << 12) | ((byte(at + 1) & 0x3Fu) << 6) | (byte(at + 2) & 0x3Fu);
    }
    at += length;
    return cp;
}

// Three bytes are enough, since Next yields nothing above 0xFFFF; a four-byte sequence reaches
// Mapped as single bytes.
void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t Lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    // 0xD7 is the multiplication sign, which sits among the capital letters.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    // The four exceptions have no partner beside them in this block, so the parity rule below
    // would not fit them.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Latin Extended-A pairs upper and lower case, even then odd, except in the run from 0x139 to 0x148
        // and from 0x179 to 0x17E, where the pairs start odd.
        const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // 0x100 is even and becomes 0x101; 0x139 lies in an odd run and becomes 0x13A, while 0x13A
        // stays.
        if ((c % 2 == 0) != oddPairs) return c + 1;
        return c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    // This Cyrillic row lies 80 from its lower case, not 32: 0x401 becomes 0x451.
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

char32_t Upper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    // The capital of this Latin-1 letter lies outside Latin-1, so the offset of 32 does not hold.
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if ((c % 2 == 1) != oddPairs) return c - 1;
        return c;
    }
    // The final sigma, 0x3C2, stays as it is, because no capital lies 32 below it.
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

template <class Map>
std::string Mapped(std::string_view text, Map map, size_t limit = std::string_view::npos) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0, length = 0, count = 0;
    while (at < text.size()) {
        const size_t begin = at;
        const char32_t cp = Next(text, at, length);
        // The limit counts code points, not bytes. A lone byte from 0x80 up is no character:
        // upper-casing 0xE9 would write the two bytes 0xC3 0x89 in its place.
        if (count++ < limit && (length > 1 || cp < 0x80)) {
            Append(out, map(cp));
        } else {
            out.append(text.substr(begin, length));
        }
    }
    return out;
}

}  // namespace

std::string LocaleText::ToLowerInvariant(std::string_view text) {
    return Mapped(text, Lower);
}

std::string LocaleText::ToUpperInvariant(std::string_view text) {
    return Mapped(text, Upper);
}

std::string LocaleText::CapitalizeFirst(std::string_view text) {
    return Mapped(text, Upper, 1);
}

// With the values "a" and "{0}", "{0} {1}" first becomes "{0} {0}" and then "a a".
std::string LocaleText::FillPlaceholders(std::string text, const std::vector<std::string>& values) {
    for (size_t i = values.size(); i-- > 0;) {
        const std::string placeholder = "{" + std::to_string(i) + "}";
        // The search goes on behind the inserted value, so a value that holds its own placeholder
        // cannot loop for ever.
        for (size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + values[i].size())) {
            text.replace(at, placeholder.size(), values[i]);
        }
    }
    return text;
}
