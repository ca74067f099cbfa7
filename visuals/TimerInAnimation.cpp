/*
 * Shows a number of seconds in a text and lowers it by one each second while the enclosing window
 * is open; StartTimer sets and writes the first value, then hands over to the Countdown routine.
 */
#include "visuals/TimerInAnimation.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "foundation/Clocks.h"
#include "gui/windows/WindowBase.h"

REGISTER_CLASS(TimerInAnimation, engine::Behaviour)

void TimerInAnimation::Describe(engine::ClassBuilder<TimerInAnimation>& c) {
    c.Field("timeText", &TimerInAnimation::timeText)
        .Field("fullTime", &TimerInAnimation::fullTime)
        .Operation("StartTimer", &TimerInAnimation::StartTimer);
}

void TimerInAnimation::StartTimer() {
    // Ends a countdown already under way; two at once would both take seconds off currentTime and
    // it would fall twice as fast.
    StopAllRoutines();
    currentTime = fullTime;
    Write();
    StartRoutine(Countdown());
}

void TimerInAnimation::Write() {
    if (timeText) timeText->SetText(Clocks::SecToTime(currentTime));
}

engine::Routine TimerInAnimation::Countdown() {
    engine::Ref<WindowBase> window(Owner().GetComponentInParent<WindowBase>(true));
    while (window && window->IsOpened()) {
        // The window is tested before this wait, so one more step can follow its closing.
        co_await engine::Wait::Seconds(1.0f);
        currentTime -= 1.0f;
        Write();
    }
}
