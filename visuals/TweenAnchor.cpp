/*
 * Blends a rectangle's anchored position between two ends by the tween's factor. Begin sets the
 * ends, and OnUpdate then reads the current position, applies the axis locks and writes the blend
 * back. Value and SetValue both go through Rect.
 */
#include "visuals/TweenAnchor.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/RectTransform.h"

REGISTER_CLASS(TweenAnchor, engine::Tween)

using engine::Vector2;

void TweenAnchor::Describe(engine::ClassBuilder<TweenAnchor>& c) {
    c.Field("from", &TweenAnchor::from)
        .Field("to", &TweenAnchor::to)
        .Field("LockX", &TweenAnchor::LockX)
        .Field("LockY", &TweenAnchor::LockY);
}

TweenAnchor* TweenAnchor::Begin(engine::Object& object, float duration, Vector2 target) {
    return Tween::Begin<TweenAnchor>(object, duration, [&](TweenAnchor& t) {
        // The start is where the rectangle stands now, so a reused tween does not jump back to its
        // old start.
        t.from = t.Value();
        t.to = target;
    });
}

// Looked up at every use: the rectangle may have been added or replaced since, and a copy of the tween must not
// keep its original's.
engine::RectTransform* TweenAnchor::Rect() {
    mTrans = Owner().GetComponent<engine::RectTransform>();
    mCached = true;
    return mTrans.Get();
}

Vector2 TweenAnchor::Value() {
    const engine::RectTransform* rect = Rect();
    return rect ? rect->AnchoredPosition() : Vector2{};
}

void TweenAnchor::SetValue(Vector2 value) {
    if (engine::RectTransform* rect = Rect()) rect->SetAnchoredPosition(value);
}

void TweenAnchor::OnUpdate(float factor, bool /*isFinished*/) {
    const Vector2 current = Value();
    Vector2 start = from;
    Vector2 end = to;
    // Both ends take the current value, so the blend gives it back at any factor: with x at 30,
    // start.x and end.x are both 30. Only the local copies change, so from and to keep their
    // values for when the lock is lifted.
    if (LockX) start.x = end.x = current.x;
    if (LockY) start.y = end.y = current.y;
    SetValue(Vector2::Lerp(start, end, factor));
}
