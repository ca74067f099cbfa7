/*
 * Turns a start, an end and a progress into an eased value, and finds the curve function that
 * belongs to a stored type. Get looks the type up in a table and hands back a plain function
 * pointer, which the caller then runs with its own progress. The curves hold no state, so they can
 * be called in any order and for any number of motions at once. They share one pattern: a shape
 * running from about 0 to 1 is scaled by end - start and added to start, and the in-out forms
 * double the progress and join two half-height pieces at the middle.
 */
#include "visuals/Easing.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The square of 2.75, which is why easeOutBounce divides its times by 2.75: at t = 1 / 2.75 the
// first parabola gives 7.5625 * t * t = 1, just touching the end.
constexpr float kBounce = 7.5625f;
// Sets how far the back curves swing past their ends: with this value easeInBack dips about 10% of
// the span behind the start, near progress 0.42.
constexpr float kBack = 1.70158f;
// Larger because each half of easeInOutBack is drawn at half height; the raised factor brings its
// dip back to about 10% of the whole span.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;
// A quarter period of shift makes the sine -1 at t = 0, so easeOutElastic begins at -span + span +
// start, which is start.
constexpr float kElasticPhase = kElasticPeriod / 4.0f;

float Power2(float exponent) {
    return std::pow(2.0f, exponent);
}

// The swing of the elastic curves around their end, of amplitude `span`, at the shifted progress `t`.
float ElasticSwing(float span, float t) {
    return span * std::sin((t - kElasticPhase) * (2.0f * kPi) / kElasticPeriod);
}

}  // namespace

Easing::EaseFunction Easing::Get(EaseType type) {
    // In the order of the enumeration's values; `punch` has no curve here.
    static constexpr EaseFunction curves[] = {
        &easeInQuad,     &easeOutQuad,     &easeInOutQuad,  &easeInCubic, &easeOutCubic,  &easeInOutCubic,
        &easeInQuart,    &easeOutQuart,    &easeInOutQuart, &easeInQuint, &easeOutQuint,  &easeInOutQuint,
        &easeInSine,     &easeOutSine,     &easeInOutSine,  &easeInExpo,  &easeOutExpo,   &easeInOutExpo,
        &easeInCirc,     &easeOutCirc,     &easeInOutCirc,  &linear,      &spring,        &easeInBounce,
        &easeOutBounce,  &easeInOutBounce, &easeInBack,     &easeOutBack, &easeInOutBack, &easeInElastic,
        &easeOutElastic, &easeInOutElastic};
    // Ties the table's length to the value of `punch`, so a curve added to only one of the two
    // stops the build. Swapped entries still compile; their order has to be kept by hand.
    static_assert(std::size(curves) == static_cast<size_t>(EaseType::punch));
    const auto value = static_cast<int32_t>(type);
    // Compared as signed numbers, so a negative stored value is caught too; `punch` is 32, equal
    // to the table's size, and also ends here.
    if (value < 0 || value >= static_cast<int32_t>(std::size(curves))) return &linear;
    return curves[value];
}

// Clamps its progress, so an overshooting step lands on the end.
float Easing::linear(float start, float end, float value) {
    return start + (end - start) * std::clamp(value, 0.0f, 1.0f);
}

float Easing::spring(float start, float end, float value) {
    // The clamp also guards the power below: a progress above 1 would make `rest` negative, and a
    // negative base with the exponent 2.2 gives NaN.
    const float t = std::clamp(value, 0.0f, 1.0f);
    const float rest = 1.0f - t;
    // The swing fades with `rest` and vanishes at t = 1, leaving exactly 1. On the way it
    // overshoots: at t = 0.5 the shape is already about 1.05.
    const float shape =
        (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(rest, 2.2f) + t) * (1.0f + 1.2f * rest);
    return start + (end - start) * shape;
}

float Easing::easeInQuad(float start, float end, float value) {
    return (end - start) * value * value + start;
}

float Easing::easeOutQuad(float start, float end, float value) {
    return -(end - start) * value * (value - 2.0f) + start;
}

float Easing::easeInOutQuad(float start, float end, float value) {
    const float half = (end - start) / 2.0f;
    float t = value * 2.0f;
    if (t < 1.0f) return half * t * t + start;
    // Here t restarts at 0, where -half * (0 - 1) continues from the middle; the higher powers
    // below subtract 2 instead and run from -1 to 0.
    t -= 1.0f;
    return -half * (t * (t - 2.0f) - 1.0f) + start;
}

float Easing::easeInCubic(float start, float end, float value) {
    return (end - start) * value * value * value + start;
}

float Easing::easeOutCubic(float start, float end, float value) {
    const float t = value - 1.0f;
    return (end - start) * (t * t * t + 1.0f) + start;
}

float Easing::easeInOutCubic(float start, float end, float value) {
    const float half = (end - start) / 2.0f;
    float t = value * 2.0f;
    if (t < 1.0f) return half * t * t * t + start;
    // With t from -1 to 0 the cube plus 2 climbs from 1 to 2, so the second half starts where the
    // first one stopped.
    t -= 2.0f;
    return half * (t * t * t + 2.0f) + start;
}

float Easing::easeInQuart(float start, float end, float value) {
    return (end - start) * value * value * value * value + start;
}

float Easing::easeOutQuart(float start, float end, float value) {
    const float t = value - 1.0f;
    // An even power loses the sign of t, so t^4 falls from 1 to 0 and the term is negated to rise;
    // the odd powers of cubic and quint need no such flip.
    return -(end - start) * (t * t * t * t - 1.0f) + start;
}

float Easing::easeInOutQuart(float start, float end, float value) {
    const float half = (end - start) / 2.0f;
    float t = value * 2.0f;
    if (t < 1.0f) return half * t * t * t * t + start;
    t -= 2.0f;
    return -half * (t * t * t * t - 2.0f) + start;
}

float Easing::easeInQuint(float start, float end, float value) {
    return (end - start) * value * value * value * value * value + start;
}

float Easing::easeOutQuint(float start, float end, float value) {
    const float t = value - 1.0f;
    return (end - start) * (t * t * t * t * t + 1.0f) + start;
}

float Easing::easeInOutQuint(float start, float end, float value) {
    const float half = (end - start) / 2.0f;
    float t = value * 2.0f;
    if (t < 1.0f) return half * t * t * t * t * t + start;
    t -= 2.0f;
    return half * (t * t * t * t * t + 2.0f) + start;
}

float Easing::easeInSine(float start, float end, float value) {
    const float span = end - start;
    return -span * std::cos(value * (kPi / 2.0f)) + span + start;
}

float Easing::easeOutSine(float start, float end, float value) {
    return (end - start) * std::sin(value * (kPi / 2.0f)) + start;
}

float Easing::easeInOutSine(float start, float end, float value) {
    // The cosine runs from 1 to -1, so subtracting 1 and taking the negative half gives 0 to 1 in
    // a single formula, without a branch at the middle.
    return -(end - start) / 2.0f * (std::cos(kPi * value) - 1.0f) + start;
}

// The exponential curves keep their formula at the ends: easeInExpo starts a 1024th of the way along.
float Easing::easeInExpo(float start, float end, float value) {
    return (end - start) * Power2(10.0f * (value - 1.0f)) + start;
}

float Easing::easeOutExpo(float start, float end, float value) {
    // Stops a 1024th of the span short at progress 1, since 2^-10 is left over; a caller that
    // needs the exact end has to set it.
    return (end - start) * (1.0f - Power2(-10.0f * value)) + start;
}

float Easing::easeInOutExpo(float start, float end, float value) {
    const float half = (end - start) / 2.0f;
    float t = value * 2.0f;
    if (t < 1.0f) return half * Power2(10.0f * (t - 1.0f)) + start;
    t -= 1.0f;
    return half * (2.0f - Power2(-10.0f * t)) + start;
}

float Easing::easeInCirc(float start, float end, float value) {
    // Needs a progress from -1 to 1: outside it the root's argument is negative and the result is
    // NaN.
    return -(end - start) * (std::sqrt(1.0f - value * value) - 1.0f) + start;
}

float Easing::easeOutCirc(float start, float end, float value) {
    const float t = value - 1.0f;
    return (end - start) * std::sqrt(1.0f - t * t) + start;
}

float Easing::easeInOutCirc(float start, float end, float value) {
    const float half = (end - start) / 2.0f;
    float t = value * 2.0f;
    if (t < 1.0f) return -half * (std::sqrt(1.0f - t * t) - 1.0f) + start;
    t -= 2.0f;
    return half * (std::sqrt(1.0f - t * t) + 1.0f) + start;
}

// Four parabolas of equal steepness, each shifted to its own low point. They meet at the end
// value: at t = 2 / 2.75 the second gives 0.25 + 0.75 and the third 0.0625 + 0.9375, both 1.
float Easing::easeOutBounce(float start, float end, float value) {
    const float span = end - start;
    float t = value;
    if (t < 1.0f / 2.75f) return span * (kBounce * t * t) + start;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return span * (kBounce * t * t + 0.75f) + start;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return span * (kBounce * t * t + 0.9375f) + start;
    }
    t -= 2.625f / 2.75f;
    return span * (kBounce * t * t + 0.984375f) + start;
}

float Easing::easeInBounce(float start, float end, float value) {
    const float span = end - start;
    // easeOutBounce mirrored in time and height. It runs from 0 so that `start` is added once
    // only.
    return span - easeOutBounce(0.0f, span, 1.0f - value) + start;
}

float Easing::easeInOutBounce(float start, float end, float value) {
    const float span = end - start;
    if (value < 0.5f) return easeInBounce(0.0f, span, value * 2.0f) * 0.5f + start;
    // Progress 0.75 asks easeOutBounce for 0.5, which is 0.765625, and lands at 0.3828 + 0.5,
    // about 0.883 of the span.
    return easeOutBounce(0.0f, span, value * 2.0f - 1.0f) * 0.5f + span * 0.5f + start;
}

float Easing::easeInBack(float start, float end, float value) {
    return (end - start) * value * value * ((kBack + 1.0f) * value - kBack) + start;
}

float Easing::easeOutBack(float start, float end, float value) {
    const float t = value - 1.0f;
    return (end - start) * (t * t * ((kBack + 1.0f) * t + kBack) + 1.0f) + start;
}

float Easing::easeInOutBack(float start, float end, float value) {
    const float half = (end - start) / 2.0f;
    float t = value * 2.0f;
    if (t < 1.0f) return half * (t * t * ((kBackInOut + 1.0f) * t - kBackInOut)) + start;
    t -= 2.0f;
    return half * (t * t * ((kBackInOut + 1.0f) * t + kBackInOut) + 2.0f) + start;
}

// The elastic curves answer their ends exactly; the swing alone would miss them by a hair.
float Easing::easeInElastic(float start, float end, float value) {
    const float span = end - start;
    if (value == 0.0f) return start;
    if (value == 1.0f) return start + span;
    const float t = value - 1.0f;
    return -(Power2(10.0f * t) * ElasticSwing(span, t)) + start;
}

float Easing::easeOutElastic(float start, float end, float value) {
    const float span = end - start;
    if (value == 0.0f) return start;
    if (value == 1.0f) return start + span;
    return Power2(-10.0f * value) * ElasticSwing(span, value) + span + start;
}

float Easing::easeInOutElastic(float start, float end, float value) {
    const float span = end - start;
    float t = value * 2.0f;
    if (t == 0.0f) return start;
    if (t == 2.0f) return start + span;
    // Centres t on the middle, where both branches give half the span, so the swing grows up to
    // that point and dies away after it.
    t -= 1.0f;
    if (t < 0.0f) return -0.5f * (Power2(10.0f * t) * ElasticSwing(span, t)) + start;
    return Power2(-10.0f * t) * ElasticSwing(span, t) * 0.5f + span + start;
}
