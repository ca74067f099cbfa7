#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "visuals/Easing.h"

// A progress bar's value from 0 to 1, which a derived kind turns into a visual change; it can run to a target
// over time on an easing curve. A direct write during an animation is overwritten on the animation's next frame.
class Slider : public engine::Behaviour {
public:
    virtual void SetValue(float v);
    virtual float Value() const { return value; }

    // Stops this slider's running animation and runs a new one, or, when the object cannot run routines, writes
    // the target at once. A time of 0 or less writes the start value now and the target on the next frame.
    void SetAnimated(float target, float time, Easing::EaseFunction ease = Easing::linear);
    bool IsAnimating() const { return routine.IsRunning(); }

    static void Describe(engine::ClassBuilder<Slider>& c);

protected:
    float value = 0.0f;

private:
    engine::Routine Animate(float target, float time, Easing::EaseFunction ease);

    engine::RoutineHandle routine;
};
