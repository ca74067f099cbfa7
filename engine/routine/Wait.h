#pragma once

#include <functional>
#include <utility>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace engine {

class RoutineSignal;

// What a routine waits for: `co_await Wait::Seconds(1.5f);`. A wait value may be kept and awaited
// again; each await measures from the moment it begins.
//
// Waits for frames, time and conditions begin to be looked at in the frame after the one in which
// the wait began, so even a 0-second wait resumes on the next frame; see Runtime for where in the
// frame each kind resumes.
class Wait {
public:
    enum class Kind { NextFrame, Seconds, RealSeconds, EndOfFrame, Until, While, Routine, Signal };

    static Wait NextFrame() { return Wait(Kind::NextFrame); }
    // Seconds of scaled frame time.
    static Wait Seconds(float seconds) {
        Wait w(Kind::Seconds);
        w.seconds_ = seconds;
        return w;
    }
    // Seconds of real time since start-up, whatever the time scale.
    static Wait RealSeconds(float seconds) {
        Wait w(Kind::RealSeconds);
        w.seconds_ = seconds;
        return w;
    }
    // After every after-frame call of this frame; several resume in the order they began waiting.
    static Wait EndOfFrame() { return Wait(Kind::EndOfFrame); }
    // Resumes in the first routine pass (from the next frame on) that finds the condition true.
    static Wait Until(std::function<bool()> condition) {
        Wait w(Kind::Until);
        w.condition_ = std::move(condition);
        return w;
    }
    static Wait While(std::function<bool()> condition) {
        Wait w(Kind::While);
        w.condition_ = std::move(condition);
        return w;
    }
    // Until another routine ends, however it ends; an empty handle or an ended routine does not wait.
    static Wait For(RoutineHandle routine) {
        Wait w(Kind::Routine);
        w.routine_ = routine;
        return w;
    }
    // Until the signal fires next (an extension point for other frame phases, such as a physics step).
    static Wait On(RoutineSignal& signal) {
        Wait w(Kind::Signal);
        w.signal_ = &signal;
        return w;
    }

    Kind GetKind() const { return kind_; }
    float SecondsToWait() const { return seconds_; }
    const std::function<bool()>& Condition() const { return condition_; }
    RoutineHandle Awaited() const { return routine_; }
    RoutineSignal* Signal() const { return signal_; }

    bool await_ready() const noexcept { return kind_ == Kind::Routine && !routine_.IsRunning(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    explicit Wait(Kind kind) : kind_(kind) {}
    Kind kind_;
    float seconds_ = 0.0f;
    std::function<bool()> condition_;
    RoutineHandle routine_;
    RoutineSignal* signal_ = nullptr;
};

// `co_await handle;` waits for that routine to end.
inline Wait operator co_await(RoutineHandle routine) {
    return Wait::For(routine);
}

}  // namespace engine
