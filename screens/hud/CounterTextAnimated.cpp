/*
 * Steps a label from an old number to a new one inside one long-lived routine. Set stores both
 * ends and starts the routine if none runs; the routine rereads them at every step and idles frame
 * by frame once they are equal. SetWithoutAnimation ends it, so the following Set starts afresh
 * with its own callback.
 */
#include "screens/hud/CounterTextAnimated.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Text.h"
#include "foundation/DoubleShortenedHelper.h"

REGISTER_CLASS(CounterTextAnimated, engine::Behaviour)

namespace {
// A count passes a change of any size in about this many steps.
constexpr double StepsPerCount = 70.0;
}  // namespace

void CounterTextAnimated::Awake() {
    text = GetComponent<engine::Text>();
}

void CounterTextAnimated::Show(double value) {
    if (engine::Text* label = text.Get()) label->SetText(DoubleShortenedHelper::ToStringShortened(value));
}

void CounterTextAnimated::SetWithoutAnimation(double value) {
    Show(value);
    prevValue = value;
    StopAllRoutines();
    routine_ = {};
}

void CounterTextAnimated::Set(double value, Finished callback) {
    Set(prevValue, value, std::move(callback));
}

void CounterTextAnimated::Set(double previous, double value, Finished callback) {
    prevValue = previous;
    newValue = value;
    if (routine_.IsRunning()) return;
    if (!Owner().ActiveSelf()) Owner().SetActive(true);
    routine_ = StartRoutine(Count(std::move(callback)));
}

engine::Routine CounterTextAnimated::Count(Finished callback) {
    for (;;) {
        if (prevValue != newValue) {
            for (double i = prevValue; i <= newValue;) {
                Show(i);
                const double gap = std::abs(newValue - prevValue);
                // Values that met while counting leave no gap to share out: the next frame then.
                co_await engine::Wait::Seconds(gap > 0.0 ? static_cast<float>(UPDATE_DELTA_TIME / gap) : 0.0f);
                // A step is at least 1: from 100 to 800 each adds 10, while from 5 to 8 the
                // minimum gives 5, 6, 7, 8.
                i += std::max(1.0, (newValue - prevValue) / StepsPerCount);
            }
            if (callback) callback(text.Get());
            // Equal ends mark the count as done, so the callback does not run again on the next
            // frame.
            prevValue = newValue;
        }
        co_await engine::Wait::NextFrame();
    }
}
