#include "visuals/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

float Easing::linear(float start, float end, float fraction) {
    return start + (end - start) * std::clamp(fraction, 0.0f, 1.0f);
}

float Easing::easeInSine(float start, float end, float fraction) {
    const float span = end - start;
    return span - span * std::cos(fraction * std::numbers::pi_v<float> / 2.0f) + start;
}

float Easing::easeOutSine(float start, float end, float fraction) {
    return (end - start) * std::sin(fraction * std::numbers::pi_v<float> / 2.0f) + start;
}

float Easing::easeInOutSine(float start, float end, float fraction) {
    return -(end - start) / 2.0f * (std::cos(std::numbers::pi_v<float> * fraction) - 1.0f) + start;
}
