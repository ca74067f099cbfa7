#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace testsupport {

// Letters that deflate cannot shrink much (the same ones every run), so that the archive entry holding them
// fills most of its archive and a cut through the archive lands inside it.
inline std::string NoiseText(size_t length, uint32_t seed = 12345) {
    std::string text;
    text.reserve(length);
    uint32_t state = seed;
    for (size_t i = 0; i < length; ++i) {
        state = state * 1103515245u + 12345u;
        text += static_cast<char>('a' + (state >> 16) % 26);
    }
    return text;
}

}  // namespace testsupport
