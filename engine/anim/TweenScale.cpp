/*
 * Scales a transform between two local scales, each axis by the same eased factor from the base
 * tween.
 */
#include "engine/anim/TweenScale.h"

#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(TweenScale, Tween)

void TweenScale::Describe(ClassBuilder<TweenScale>& c) {
    c.Field("from", &TweenScale::from).Field("to", &TweenScale::to);
}

Vector3 TweenScale::Value() const {
    return GetTransform().LocalScale();
}

void TweenScale::SetValue(Vector3 value) {
    GetTransform().SetLocalScale(value);
}

void TweenScale::OnUpdate(float factor, bool /*isFinished*/) {
    SetValue(from + (to - from) * factor);
}

TweenScale* TweenScale::Begin(Object& object, float duration, Vector3 target) {
    return Tween::Begin<TweenScale>(object, duration, [&](TweenScale& t) {
        // The start is the scale shown now, so beginning again in the middle of a run continues
        // from there without a jump.
        t.from = t.Value();
        t.to = target;
    });
}

}  // namespace engine
