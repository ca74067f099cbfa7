/*
 * Holds a clamped value and runs it to a target frame by frame. SetAnimated stops the current run
 * and keeps the handle of the new one; Animate sends its steps through the virtual SetValue, so a
 * derived kind redraws as the value moves.
 */
#include "gui/controls/Slider.h"

#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "foundation/ExtensionsRoutines.h"

REGISTER_CLASS(Slider, engine::Behaviour)

void Slider::Describe(engine::ClassBuilder<Slider>& c) {
    c.Field("value", &Slider::value);
}

void Slider::SetValue(float v) {
    value = engine::Mathf::Clamp01(v);
}

void Slider::SetAnimated(float target, float time, Easing::EaseFunction ease) {
    ExtensionsRoutines::StopCoroutine(*this, routine);
    if (!Owner().ActiveInHierarchy()) {
        SetValue(target);
        return;
    }
    routine = StartRoutine(Animate(target, time, ease ? ease : Easing::linear));
}

engine::Routine Slider::Animate(float target, float time, Easing::EaseFunction ease) {
    // A time of 0 or less is a zero-length run: whatever the frame's length, the next frame ends it.
    const bool zeroLength = !(time > 0.0f);
    const float step = zeroLength ? 0.0f : 1.0f / time;
    const float start = value;
    float t = 0.0f;
    while (t < 1.0f) {
        SetValue(ease(start, target, t));
        co_await engine::Wait::NextFrame();
        // With a time of 0.5 the step is 2, so a frame of 0.1 adds 0.2 to t.
        t = zeroLength ? 1.0f : t + Owner().GetRuntime().Time().Delta() * step;
    }
    // The loop never eases at t = 1 or beyond, so this write is what lands on the target.
    SetValue(target);
    routine.Reset();
}
