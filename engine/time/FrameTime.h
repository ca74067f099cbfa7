#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// The frame clock of one runtime. The runtime advances it at the start of every frame; within a
// frame every reader sees the same values.
//
// Real time since start-up comes from a clock that tests can replace, so real-time waits are
// testable; by default it is the process's steady clock measured from this object's creation.
class FrameTime {
public:
    FrameTime();

    // Seconds the current frame stands for, times the time scale.
    float Delta() const { return delta_ * timeScale_; }
    float UnscaledDelta() const { return delta_; }
    float TimeScale() const { return timeScale_; }
    // Negative scales count as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    // Frames begun so far: 0 before the first frame, 1 during the first.
    int64_t FrameCount() const { return frameCount_; }
    // Scaled seconds since start, at the start of the current frame.
    double Time() const { return time_; }
    double UnscaledTime() const { return unscaledTime_; }
    double RealTimeSinceStartup() const;
    void SetRealClock(std::function<double()> clock) { realClock_ = std::move(clock); }

    // The frame rate the frame loop aims at; -1 leaves it to the loop.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Starts a frame of the given unscaled length (negative counts as 0).
    void BeginFrame(float unscaledDelta);

    // The clock of the current runtime (a lone default before any runtime exists).
    static FrameTime& Current();
    // Installs a clock as current; nullptr restores the default. Returns the previous one.
    static FrameTime* Use(FrameTime* time);

private:
    float delta_ = 0.0f;
    float timeScale_ = 1.0f;
    int64_t frameCount_ = 0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    int targetFrameRate_ = -1;
    std::function<double()> realClock_;
    double realStart_;
};

}  // namespace engine
