#pragma once

#include <cstdint>

#include "engine/core/Color.h"

namespace engine {

// A colour with one byte per channel.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    // Channels are clamped to [0, 1] and rounded to the nearest byte.
    Color32(Color c);  // NOLINT: the two colour forms convert freely

    constexpr bool operator==(const Color32&) const = default;

    static Color32 Lerp(Color32 x, Color32 y, float t);
};

}  // namespace engine
