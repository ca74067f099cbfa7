/*
 * Converts colours between float channels, bytes and hue, saturation and value. Going to bytes
 * clamps and rounds, while blending bytes truncates.
 */
#include "engine/core/Color.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Color32.h"

namespace engine {

Color::Color(Color32 c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    float mx = std::max({c.r, c.g, c.b});
    float mn = std::min({c.r, c.g, c.b});
    float d = mx - mn;
    v = mx;
    s = mx > 0.0f ? d / mx : 0.0f;
    if (d <= 0.0f) {
        h = 0.0f;
        return;
    }
    float hue;
    // The largest channel picks a third of the colour wheel and the other two give the offset. For
    // (1, 0, 0.5) the offset is -0.5, which becomes -0.083 after the division by 6 and wraps to
    // 0.917.
    if (mx == c.r) {
        hue = (c.g - c.b) / d;
    } else if (mx == c.g) {
        hue = 2.0f + (c.b - c.r) / d;
    } else {
        hue = 4.0f + (c.r - c.g) / d;
    }
    hue /= 6.0f;
    if (hue < 0.0f) hue += 1.0f;
    h = hue;
}

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1.0f};
    float hh = (h - std::floor(h)) * 6.0f;
    // A tiny negative hue can round up to a full 6.0, and the remainder brings that back to sector
    // 0.
    int sector = static_cast<int>(hh) % 6;
    float f = hh - std::floor(hh);
    float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

namespace {

uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(Color32 x, Color32 y, float t) {
    t = Mathf::Clamp01(t);
    // The cast drops the fraction, so 0 to 255 at 0.5 gives 127, where ToByte(0.5) gives 128.
    auto mix = [t](uint8_t p, uint8_t q) { return static_cast<uint8_t>(p + (q - p) * t); };
    return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
}

}  // namespace engine
