#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

// A horizontal fill with its number: value/maximum, or the value alone without a maximum. A new value glides from
// the value reached so far over a time that grows with the size of the change; a hidden bar keeps only the target
// and glides toward it once shown again.
class UIValueSlider : public engine::Behaviour {
public:
    engine::Ref<engine::Slider> Slider;
    engine::Ref<engine::Text> Count;
    // Seconds a glide waits before it moves.
    float timeout = 0.0f;
    float durationMultiplier = 1.0f;
    // 0 or less: the bar has no maximum.
    double maxValue = 0.0;
    double valueCurrent = 0.0;
    double valueTarget = 0.0;
    std::function<void()> OnAnimationFinish;

    virtual void Init(double value);
    virtual void SetTargetValue(double target);
    virtual void AnimationFinish();
    // Draws the value; no glide.
    virtual void SetValue(double value);

    double Value() const { return valueCurrent; }
    // Animated.
    void Value(double value) { Set(value, false); }
    void Set(double value, bool instant);
    void Set(double value, double max, bool instant);
    void SetMax(double max);
    // Seconds a glide over a change of that size takes, before the multiplier.
    float AnimationDurationByCount(double count) const;

    static void Describe(engine::ClassBuilder<UIValueSlider>& c);

protected:
    void OnEnable() override;
    // Back to the authored default, for the content tools.
    virtual void Reset();

    // Writes the fill, never a NaN or an infinity (an unguarded division drops to an empty fill).
    void SetFill(double fill);
    void SetCountText(const std::string& text);

    // Bumped whenever the object's routines are stopped here, so that a glide whose step started another (a
    // level-up inside the drawing) ends at that step instead of running on.
    uint32_t run_ = 0;

private:
    engine::Routine Animation();
};
