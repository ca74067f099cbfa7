/*
 * Advances the frame clock and finds the current one. BeginFrame fixes the frame's length and adds
 * it to both running totals, while real time is read afresh on each call.
 */
#include "engine/time/FrameTime.h"

#include <chrono>

namespace engine {

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

FrameTime*& CurrentTime() {
    static FrameTime* current = nullptr;
    return current;
}

}  // namespace

FrameTime::FrameTime() : realStart_(SteadySeconds()) {}

double FrameTime::RealTimeSinceStartup() const {
    if (realClock_) return realClock_();
    return SteadySeconds() - realStart_;
}

void FrameTime::BeginFrame(float unscaledDelta) {
    // Written so that NaN, like a negative length, becomes 0.
    delta_ = unscaledDelta > 0.0f ? unscaledDelta : 0.0f;
    ++frameCount_;
    // Delta() reads delta_, so this must follow the assignment above.
    time_ += static_cast<double>(Delta());
    unscaledTime_ += static_cast<double>(delta_);
}

FrameTime& FrameTime::Current() {
    if (FrameTime* t = CurrentTime()) return *t;
    static FrameTime fallback;
    return fallback;
}

FrameTime* FrameTime::Use(FrameTime* time) {
    FrameTime* previous = CurrentTime();
    CurrentTime() = time;
    return previous;
}

}  // namespace engine
