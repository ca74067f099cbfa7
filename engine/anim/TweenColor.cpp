/*
 * Blends between two colours by the base tween's eased factor and writes the result to the colour
 * target.
 */
#include "engine/anim/TweenColor.h"

#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(TweenColor, Tween)

void TweenColor::Describe(ClassBuilder<TweenColor>& c) {
    c.Field("from", &TweenColor::from).Field("to", &TweenColor::to);
}

void TweenColor::OnUpdate(float factor, bool /*isFinished*/) {
    // Unclamped, so a curve that leaves 0 to 1 carries the colour past its ends.
    SetValue(Color::LerpUnclamped(from, to, factor));
}

TweenColor* TweenColor::Begin(Object& object, float duration, Color target) {
    return Tween::Begin<TweenColor>(object, duration, [&](TweenColor& t) {
        t.from = t.Value();
        t.to = target;
    });
}

}  // namespace engine
