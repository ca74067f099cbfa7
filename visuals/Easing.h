#pragma once

// The easing curves of the interface's animations: each maps (start, end, fraction) to a value, the fraction
// running 0 … 1. `linear` is the default of animated values.
class Easing {
public:
    using EaseFunction = float (*)(float start, float end, float fraction);

    // Clamps its fraction, so an overshooting step lands on the end.
    static float linear(float start, float end, float fraction);
    static float easeInSine(float start, float end, float fraction);
    static float easeOutSine(float start, float end, float fraction);
    static float easeInOutSine(float start, float end, float fraction);
};
