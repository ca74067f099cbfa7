/*
 * Evaluates keyed curves as piecewise cubics. Both ways of filling in keys, SetKeys and loading,
 * end in OnAfterDeserialize, which sorts them by time. Evaluate folds the time into the keyed span
 * through WrapTime, then finds its segment by binary search, so both rely on that order.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Key> keys) {
    SetKeys(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at one time get slope 0 instead of a division by zero; (0, 1) to (2, 5) gets slope
    // 2.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

void AnimationCurve::SetKeys(std::vector<Key> keys) {
    keys_ = std::move(keys);
    OnAfterDeserialize();
}

void AnimationCurve::Describe(ClassBuilder<AnimationCurve>& c) {
    c.Field("keys", &AnimationCurve::keys_)
        .Field("preWrap", &AnimationCurve::preWrap_)
        .Field("postWrap", &AnimationCurve::postWrap_);
}

void AnimationCurve::OnAfterDeserialize() {
    // Stable, so keys sharing a time keep their given order and form a jump: at that exact time
    // Evaluate uses the later one.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Needs at least one key. A time inside the span passes through unchanged.
float AnimationCurve::WrapTime(float time) const {
    const float first = keys_.front().time, last = keys_.back().time;
    const float span = last - first;
    if (span <= 0.0f) return first;
    const Wrap wrap = time < first ? preWrap_ : time > last ? postWrap_ : Wrap::Clamp;
    switch (wrap) {
        case Wrap::Clamp:
            return std::clamp(time, first, last);
        case Wrap::Loop: {
            // fmod keeps the sign of the time: with keys from 0 to 2, -0.5 leaves -0.5 and becomes
            // 1.5.
            float offset = std::fmod(time - first, span);
            if (offset < 0.0f) offset += span;
            return first + offset;
        }
        case Wrap::PingPong: {
            // One period is out and back: with keys from 0 to 2, time 3 folds to 1.
            float offset = std::fmod(time - first, 2.0f * span);
            if (offset < 0.0f) offset += 2.0f * span;
            return first + (offset <= span ? offset : 2.0f * span - offset);
        }
    }
    return std::clamp(time, first, last);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1 || !std::isfinite(time)) return keys_.front().value;
    time = WrapTime(time);
    // The first key after the time; the segment runs from the one before it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    if (next == keys_.begin()) return keys_.front().value;
    if (next == keys_.end()) return keys_.back().value;
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
