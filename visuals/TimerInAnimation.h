#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

// A countdown text inside a window, started by an animation event of the window. It counts a second at a time for
// as long as its window stays open, past zero too.
class TimerInAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::Text> timeText;
    // Seconds to count down from.
    float fullTime = 180.0f;
    // Seconds shown.
    float currentTime = 0.0f;

    void StartTimer();

    static void Describe(engine::ClassBuilder<TimerInAnimation>& c);

private:
    engine::Routine Countdown();
    void Write();
};
