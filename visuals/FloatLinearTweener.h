#pragma once

#include <functional>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "visuals/Tweener.h"

// Moves one number between `from` and `to` at a steady speed per second, a speed for each direction, handing
// every new value to the value handlers.
class FloatLinearTweener : public Tweener {
public:
    // Gets every applied value.
    using FloatEventHandler = Callback<void(float)>;

    // Stores everything, replacing the handlers; applies and starts nothing.
    void Set(float value, float from, float to, float forwardSpeed, float reverseSpeed,
             std::function<void(float)> onApply, std::function<void(bool)> onFinish);

    void ResetToBeginning() override;
    void SetToFinished() override;
    void PlayForward() override;
    void PlayReverse() override;

    static void Describe(engine::ClassBuilder<FloatLinearTweener>& c);

    float value = 0.0f;
    float from = 0.0f;
    float to = 1.0f;
    // Units per second of the current run.
    float speed = 0.0f;
    float forwardSpeed = 1.0f;
    float reverseSpeed = 1.0f;
    FloatEventHandler onApplyValue;

protected:
    bool TweenForward() override;
    bool TweenReverse() override;
    void ApplyValue() override;

private:
    bool StepTowards(float target);
};
