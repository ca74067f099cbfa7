/*
 * Fades alpha linearly between two values, with the base tween supplying the eased factor and the
 * timing.
 */
#include "engine/anim/TweenAlpha.h"

#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(TweenAlpha, Tween)

void TweenAlpha::Describe(ClassBuilder<TweenAlpha>& c) {
    c.Field("from", &TweenAlpha::from).Field("to", &TweenAlpha::to);
}

void TweenAlpha::OnUpdate(float factor, bool /*isFinished*/) {
    SetValue(from + (to - from) * factor);
}

TweenAlpha* TweenAlpha::Begin(Object& object, float duration, float target) {
    return Tween::Begin<TweenAlpha>(object, duration, [&](TweenAlpha& t) {
        // Read before the restart samples anything, so the fade begins at the alpha shown now.
        t.from = t.Value();
        t.to = target;
    });
}

}  // namespace engine
