/*
 * Declares a tween over a whole colour, which it reads and writes through a ColorTarget on its
 * owner, while the base class keeps the timing.
 */
#pragma once

#include "engine/anim/ColorTarget.h"
#include "engine/anim/Tween.h"

namespace engine {

// Tints its object's colour target (see ColorTarget) from `from` to `to`.
class TweenColor : public Tween {
public:
    Color from = Color::White();
    Color to = Color::White();

    TweenColor() = default;
    // target_ is left out, so a copy starts with its own default ColorTarget instead of taking
    // over the original's.
    TweenColor(const TweenColor& other) : Tween(other), from(other.from), to(other.to) {}

    Color Value() { return target_.Get(Owner()); }
    void SetValue(Color value) { target_.Set(Owner(), value); }
    void SetStartToCurrentValue() override { from = Value(); }
    void SetEndToCurrentValue() override { to = Value(); }

    static TweenColor* Begin(Object& object, float duration, Color target);

    static void Describe(ClassBuilder<TweenColor>& c);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    ColorTarget target_;
};

}  // namespace engine
