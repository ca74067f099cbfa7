#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {
class RectTransform;
}  // namespace engine

// Moves an interface rectangle's anchored position from `from` to `to`; a locked axis keeps whatever value it
// has, so authored panels can slide along one axis while a layout owns the other.
class TweenAnchor : public engine::Tween {
public:
    engine::Vector2 from;
    engine::Vector2 to;
    // The rectangle has been looked up.
    bool mCached = false;
    engine::Ref<engine::RectTransform> mTrans;
    bool LockX = false;
    bool LockY = false;

    // The object's tween (reused when it has one) from the current anchored position to `target`. A duration of
    // 0 or less puts the rectangle at the end at once and leaves the tween disabled.
    static TweenAnchor* Begin(engine::Object& object, float duration, engine::Vector2 target);

    // The anchored position now; zero without a rectangle.
    engine::Vector2 Value();
    // Does nothing without a rectangle.
    void SetValue(engine::Vector2 value);
    void SetStartToCurrentValue() override { from = Value(); }
    void SetEndToCurrentValue() override { to = Value(); }

    static void Describe(engine::ClassBuilder<TweenAnchor>& c);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    engine::RectTransform* Rect();
};
