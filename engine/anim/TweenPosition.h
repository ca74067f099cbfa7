#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Vector3.h"

namespace engine {

// Moves its object from `from` to `to`, in its parent's space or, with worldSpace, in the world.
class TweenPosition : public Tween {
public:
    Vector3 from;
    Vector3 to;
    bool worldSpace = false;

    Vector3 Value() const;
    void SetValue(Vector3 value);
    void SetStartToCurrentValue() override { from = Value(); }
    void SetEndToCurrentValue() override { to = Value(); }

    // Begin with the current position as the start and `target` as the end.
    static TweenPosition* Begin(Object& object, float duration, Vector3 target, bool worldSpace = false);

    static void Describe(ClassBuilder<TweenPosition>& c);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace engine
