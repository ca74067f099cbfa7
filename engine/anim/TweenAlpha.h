#pragma once

#include "engine/anim/ColorTarget.h"
#include "engine/anim/Tween.h"

namespace engine {

// Fades its object's alpha target (see ColorTarget: a canvas group, a graphic or a sprite renderer) from alpha
// `from` to `to`, leaving the colour's other channels as they are.
class TweenAlpha : public Tween {
public:
    float from = 1.0f;
    float to = 1.0f;

    TweenAlpha() = default;
    TweenAlpha(const TweenAlpha& other) : Tween(other), from(other.from), to(other.to) {}

    float Value() { return target_.GetAlpha(Owner()); }
    void SetValue(float value) { target_.SetAlpha(Owner(), value); }
    void SetStartToCurrentValue() override { from = Value(); }
    void SetEndToCurrentValue() override { to = Value(); }

    static TweenAlpha* Begin(Object& object, float duration, float target);

    static void Describe(ClassBuilder<TweenAlpha>& c);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    ColorTarget target_{ColorTarget::Purpose::Alpha};
};

}  // namespace engine
