/*
 * Starts, replaces and stops routines on a host behaviour, and runs a callback after a delay. Both
 * timed calls wrap the callback in a coroutine and start it through StartCoroutineSafe; they
 * differ in what measures the delay, frame time or the game clock. StartCoroutine and
 * StopCoroutine share a handle field owned by the caller, which one fills and the other empties.
 */
#include "foundation/ExtensionsRoutines.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "engine/routine/Wait.h"
#include "foundation/Clocks.h"

namespace {

// The target second of a clock wait: the delay's whole seconds after `now`, saturating instead of
// overflowing for absurd delays.
int64_t ClockTarget(int64_t now, float seconds) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // The negated comparison also catches NaN, and the bound lies below the int64 maximum of about
    // 9.22e18, so the cast that follows stays in range.
    if (!(seconds < 9.0e18f)) return kMax;
    const auto whole = static_cast<int64_t>(seconds);  // toward zero
    // Tested by subtraction, because now + whole could itself overflow. With now at 100 and a
    // delay of 2.9, whole is 2 and the target 102.
    return now > kMax - whole ? kMax : now + whole;
}

}  // namespace

engine::RoutineHandle ExtensionsRoutines::StartCoroutineSafe(const engine::Ref<engine::Behaviour>& host,
                                                             engine::Routine routine) {
    return engine::Behaviour::StartRoutineSafe(host.Get(), std::move(routine));
}

void ExtensionsRoutines::StartCoroutine(engine::Behaviour& host, engine::Routine routine,
                                        engine::RoutineHandle& field) {
    if (field) host.StopRoutine(field);
    field = host.StartRoutine(std::move(routine));
}

bool ExtensionsRoutines::StopCoroutine(engine::Behaviour& host, engine::RoutineHandle& field) {
    if (!field) return false;
    host.StopRoutine(field);
    field.Reset();
    return true;
}

engine::RoutineHandle ExtensionsRoutines::CallTimeout(const engine::Ref<engine::Behaviour>& host,
                                                      std::function<void()> call, float seconds) {
    return StartCoroutineSafe(host, Caller(std::move(call), seconds));
}

engine::RoutineHandle ExtensionsRoutines::CallTimeoutByClock(const engine::Ref<engine::Behaviour>& host,
                                                             std::function<void()> call, float seconds) {
    return StartCoroutineSafe(host, CallerClock(std::move(call), seconds));
}

engine::Routine ExtensionsRoutines::Caller(std::function<void()> call, float seconds) {
    if (seconds > 0)
        co_await engine::Wait::Seconds(seconds);
    else
        co_await engine::Wait::NextFrame();
    if (call) call();
}

engine::Routine ExtensionsRoutines::CallerClock(std::function<void()> call, float seconds) {
    // The clock is read only after this frame, so the delay counts from there and not from the
    // request.
    co_await engine::Wait::NextFrame();
    if (seconds > 0) {
        const int64_t target = ClockTarget(Clocks::time, seconds);
        const engine::Wait oneSecond = engine::Wait::Seconds(1.0f);
        while (Clocks::time < target)
            co_await oneSecond;
    }
    if (call) call();
}
