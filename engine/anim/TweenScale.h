#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Vector3.h"

namespace engine {

// Scales its object from `from` to `to` (local scale).
class TweenScale : public Tween {
public:
    Vector3 from = Vector3::One();
    Vector3 to = Vector3::One();

    Vector3 Value() const;
    void SetValue(Vector3 value);
    void SetStartToCurrentValue() override { from = Value(); }
    void SetEndToCurrentValue() override { to = Value(); }

    // Begin with the current scale as the start and `target` as the end.
    static TweenScale* Begin(Object& object, float duration, Vector3 target);

    static void Describe(ClassBuilder<TweenScale>& c);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace engine
