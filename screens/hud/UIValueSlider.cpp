/*
 * Draws a number as a bar with a text and glides it toward new values. Set is the usual way in: it
 * stops a running glide, stores the target, then either draws at once or starts Animation.
 * Animation advances valueCurrent in steps and draws each through the virtual SetValue, so a
 * subclass can change the look without touching the motion. A finished glide ends in
 * AnimationFinish, which calls the callback; an instant Set does not.
 */
#include "screens/hud/UIValueSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/DoubleShortenedHelper.h"

REGISTER_CLASS(UIValueSlider, engine::Behaviour)

namespace {
constexpr float StepWait = 0.015f;
}

void UIValueSlider::Describe(engine::ClassBuilder<UIValueSlider>& c) {
    c.Field("Slider", &UIValueSlider::Slider)
        .Field("Count", &UIValueSlider::Count)
        .Field("timeout", &UIValueSlider::timeout)
        .Field("durationMultiplier", &UIValueSlider::durationMultiplier)
        .Field("maxValue", &UIValueSlider::maxValue)
        .Field("valueCurrent", &UIValueSlider::valueCurrent)
        .Field("valueTarget", &UIValueSlider::valueTarget);
}

void UIValueSlider::Init(double value) {
    Set(value, true);
}

void UIValueSlider::SetTargetValue(double target) {
    valueTarget = target;
}

void UIValueSlider::AnimationFinish() {
    ++run_;
    StopAllRoutines();
    // Called last, after the routines are stopped, so that a callback which sets a new value does
    // not have its glide stopped here.
    if (OnAnimationFinish) OnAnimationFinish();
}

void UIValueSlider::SetValue(double value) {
    if (maxValue > 0.0) {
        SetFill(value / maxValue);
        SetCountText(DoubleShortenedHelper::ToStringShortened(value) + "/" +
                     DoubleShortenedHelper::ToStringShortened(maxValue));
    } else {
        // Without a maximum the bar is drawn full.
        SetFill(1.0);
        SetCountText(DoubleShortenedHelper::ToStringShortened(value));
    }
}

void UIValueSlider::Set(double value, bool instant) {
    // StopAllRoutines alone is not enough when this is reached from inside a glide's own drawing:
    // that step is still executing, and it sees the changed number when the drawing returns.
    ++run_;
    StopAllRoutines();
    SetTargetValue(value);
    if (instant) {
        valueCurrent = value;
        SetValue(value);
    } else if (IsActiveAndEnabled()) {
        StartRoutine(Animation());
    }
}

void UIValueSlider::Set(double value, double max, bool instant) {
    maxValue = max;
    Set(value, instant);
}

void UIValueSlider::SetMax(double max) {
    maxValue = max;
    // Redraws the value reached so far against the new maximum. A glide under way keeps the speed
    // it worked out at its start.
    SetValue(valueCurrent);
}

float UIValueSlider::AnimationDurationByCount(double count) const {
    if (maxValue <= 0.0) {
        if (count < 1000.0) return 0.15f;
        if (count < 10000.0) return 0.25f;
        return 0.5f;
    }
    // A change over the whole range takes 0.5 seconds, over half of it 0.325, and a tiny one about
    // 0.15; a change larger than the maximum takes longer still. Without a maximum the steps above
    // apply: 999 takes 0.15, 1000 takes 0.25 and 10000 takes 0.5.
    return static_cast<float>(count / maxValue * 0.35 + 0.15);
}

void UIValueSlider::OnEnable() {
    if (valueCurrent < valueTarget) StartRoutine(Animation());
}

void UIValueSlider::Reset() {
    durationMultiplier = 1.0f;
}

void UIValueSlider::SetFill(double fill) {
    if (!std::isfinite(fill)) fill = 0.0;
    if (engine::Slider* slider = Slider.Get()) slider->SetValue(static_cast<float>(fill));
}

void UIValueSlider::SetCountText(const std::string& text) {
    if (engine::Text* count = Count.Get()) count->SetText(text);
}

engine::Routine UIValueSlider::Animation() {
    const uint32_t run = run_;
    double progress = 0.0;
    const double start = valueCurrent;
    const double end = valueTarget;
    // Progress per second, where 1 is the whole way: going from 0 to 50 of 100 lasts 0.325
    // seconds, a rate of about 3.08. Start, end and rate are fixed here, so SetTargetValue alone
    // does not bend a running glide.
    const double stepRate = 1.0 / (static_cast<double>(AnimationDurationByCount(std::abs(start - end))) *
                                   static_cast<double>(durationMultiplier));
    co_await engine::Wait::EndOfFrame();
    if (timeout > 0.0f) co_await engine::Wait::Seconds(timeout);
    while (progress <= 1.0) {
        // A multiplier of 0 (or a duration that overflows) would make the step rate infinite, and 0 × infinity
        // a NaN on the bar: such a glide takes its end in one step.
        const double advance = Owner().GetRuntime().Time().Delta() * stepRate;
        if (std::isfinite(advance)) {
            progress += advance;
            valueCurrent = std::max(0.0, start + (end - start) * progress);
        } else {
            // A multiplier of 0 makes the step rate infinite, and 0 x infinity a NaN on the bar: such a glide
            // takes its end in one step.
            progress = 2.0;
            valueCurrent = std::max(0.0, end);
        }
        SetValue(valueCurrent);
        if (run != run_) co_return;
        co_await engine::Wait::Seconds(StepWait);
    }
    SetValue(valueTarget);
    if (run != run_) co_return;
    AnimationFinish();
}
