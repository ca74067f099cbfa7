/*
 * Moves a transform along the straight line between two points, in local or world space.
 * worldSpace decides which position is both read and written, so from and to must be given in that
 * same space.
 */
#include "engine/anim/TweenPosition.h"

#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(TweenPosition, Tween)

void TweenPosition::Describe(ClassBuilder<TweenPosition>& c) {
    c.Field("from", &TweenPosition::from)
        .Field("to", &TweenPosition::to)
        .Field("worldSpace", &TweenPosition::worldSpace);
}

Vector3 TweenPosition::Value() const {
    const Transform& t = GetTransform();
    return worldSpace ? t.Position() : t.LocalPosition();
}

void TweenPosition::SetValue(Vector3 value) {
    Transform& t = GetTransform();
    if (worldSpace) {
        t.SetPosition(value);
    } else {
        t.SetLocalPosition(value);
    }
}

void TweenPosition::OnUpdate(float factor, bool /*isFinished*/) {
    SetValue(from + (to - from) * factor);
}

TweenPosition* TweenPosition::Begin(Object& object, float duration, Vector3 target, bool worldSpace) {
    return Tween::Begin<TweenPosition>(object, duration, [&](TweenPosition& t) {
        // Set before Value() is called, since Value() reads worldSpace to choose which position
        // becomes the start.
        t.worldSpace = worldSpace;
        t.from = t.Value();
        t.to = target;
    });
}

}  // namespace engine
