#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

// Timed calls and routine helpers of Extensions. A timed call is a routine of its host: when the host is
// deactivated or destroyed before the call is due, the call never runs, without a word. Even a delay of 0 runs
// on a later frame, never inside the request.
class ExtensionsRoutines {
public:
    // Starts the routine (its first step runs at once) unless the host is absent, destroyed, inactive or
    // disabled; an empty handle when nothing started.
    static engine::RoutineHandle StartCoroutineSafe(const engine::Ref<engine::Behaviour>& host,
                                                    engine::Routine routine);
    // Stops the routine stored in `field`, starts the new one (without the activity test) and stores its
    // handle in `field`.
    static void StartCoroutine(engine::Behaviour& host, engine::Routine routine, engine::RoutineHandle& field);
    // False for an empty field; otherwise stops the routine, empties the field and answers true.
    static bool StopCoroutine(engine::Behaviour& host, engine::RoutineHandle& field);

    // Runs the call after `seconds` of frame time, or on the next frame for 0 or less.
    static engine::RoutineHandle CallTimeout(const engine::Ref<engine::Behaviour>& host, std::function<void()> call,
                                             float seconds = 0.0f);
    // Runs the call once the game clock has moved on by the whole seconds of `seconds` (2.9 waits for two
    // changes of second), polling once per second of frame time after a first frame. Time spent paused
    // counts, since the game clock follows the calendar.
    static engine::RoutineHandle CallTimeoutByClock(const engine::Ref<engine::Behaviour>& host,
                                                    std::function<void()> call, float seconds);

    // The routines behind the timed calls, not started.
    static engine::Routine Caller(std::function<void()> call, float seconds);
    static engine::Routine CallerClock(std::function<void()> call, float seconds);
};
