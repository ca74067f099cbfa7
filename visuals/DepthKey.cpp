/*
 * Turns positions into whole-number draw orders. Scale prepares a factor from the camera's
 * direction, Of projects a point onto it, and Round and Truncate share the limits in ToInt.
 */
#include "visuals/DepthKey.h"

#include <cmath>
#include <limits>

namespace {

// The cast of a float beyond int is undefined; stop at the ends instead.
int ToInt(float whole) {
    if (std::isnan(whole)) return 0;
    constexpr float kUpper = 2147483520.0f;  // the largest float below 2^31
    if (whole >= kUpper) return std::numeric_limits<int>::max();
    if (whole <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

}  // namespace

engine::Vector3 DepthKey::Scale(engine::Vector3 cameraForward) {
    // With forward (0, 0, 1), points at depths 1 and 2 from the origin get keys -1000 and -2000,
    // so the nearer one is larger.
    return cameraForward * -1000.0f;
}

int DepthKey::Of(engine::Vector3 k, engine::Vector3 point, engine::Vector3 origin) {
    return Round(engine::Vector3::Dot(k, point - origin));
}

int DepthKey::Round(float key) {
    return ToInt(std::nearbyint(key));
}

int DepthKey::Truncate(float value) {
    return ToInt(std::trunc(value));
}

int DepthKey::Compare(float a, float b) {
    const bool aNaN = std::isnan(a), bNaN = std::isnan(b);
    if (aNaN || bNaN) return aNaN == bNaN ? 0 : (aNaN ? 1 : -1);
    const float difference = a - b;
    // Two equal infinities subtract to not a number, which fails both tests and correctly gives 0.
    return difference < 0.0f ? -1 : (difference > 0.0f ? 1 : 0);
}
