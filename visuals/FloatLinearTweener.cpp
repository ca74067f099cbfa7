/*
 * Steps a number towards one end of its range by speed times frame time. The base's forward and
 * reverse hooks both go through StepTowards, which clamps, passes the value to the handlers and
 * reports arrival. Jumps to either end apply their value at once.
 */
#include "visuals/FloatLinearTweener.h"

#include <algorithm>
#include <utility>

#include "engine/reflect/ClassRegistry.h"
#include "engine/time/FrameTime.h"
#include "foundation/Extensions.h"

REGISTER_CLASS(FloatLinearTweener, Tweener)

void FloatLinearTweener::Describe(engine::ClassBuilder<FloatLinearTweener>& c) {
    c.Field("value", &FloatLinearTweener::value)
        .Field("from", &FloatLinearTweener::from)
        .Field("to", &FloatLinearTweener::to)
        .Field("speed", &FloatLinearTweener::speed)
        .Field("forwardSpeed", &FloatLinearTweener::forwardSpeed)
        .Field("reverseSpeed", &FloatLinearTweener::reverseSpeed);
}

void FloatLinearTweener::Set(float newValue, float newFrom, float newTo, float newForwardSpeed, float newReverseSpeed,
                             std::function<void(float)> onApply, std::function<void(bool)> onFinish) {
    value = newValue;
    from = newFrom;
    to = newTo;
    forwardSpeed = newForwardSpeed;
    reverseSpeed = newReverseSpeed;
    // Cleared first, so a second Set does not leave the earlier handlers subscribed.
    onApplyValue.Clear();
    onApplyValue.Subscribe(std::move(onApply));
    onFinished.Clear();
    onFinished.Subscribe(std::move(onFinish));
}

void FloatLinearTweener::ResetToBeginning() {
    Tweener::ResetToBeginning();
    value = from;
    ApplyValue();
}

void FloatLinearTweener::SetToFinished() {
    Tweener::SetToFinished();
    value = to;
    ApplyValue();
}

void FloatLinearTweener::PlayForward() {
    // Chosen before the base starts the run, because every step reads `speed`.
    speed = forwardSpeed;
    Tweener::PlayForward();
}

void FloatLinearTweener::PlayReverse() {
    speed = reverseSpeed;
    Tweener::PlayReverse();
}

bool FloatLinearTweener::TweenForward() {
    return StepTowards(to);
}

bool FloatLinearTweener::TweenReverse() {
    return StepTowards(from);
}

bool FloatLinearTweener::StepTowards(float target) {
    const float move = engine::FrameTime::Current().Delta() * speed;
    if (target > value)
        value = std::min(value + move, target);
    else if (target < value)
        value = std::max(value - move, target);
    ApplyValue();
    // Exact equality works because the clamp returns the target itself: from 0.9 towards 1 with a
    // move of 0.2, min(1.1, 1) is 1.
    return value == target;
}

void FloatLinearTweener::ApplyValue() {
    Extensions::Execute(onApplyValue, value);
}
