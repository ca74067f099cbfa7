/*
 * Turns objects towards a camera and mirrors them by scale or by a half turn. Enabling, a new
 * parent and SetUseWarmup all lead to Rotate, which asks GetFlipped for the mirror and passes it
 * to the static ApplyBillboardRotation. That sets the rotation first and calls Mirror afterwards,
 * an order the half turn depends on. The static functions need only a transform, so objects
 * without a Billboard can use them too.
 */
#include "visuals/Billboard.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

REGISTER_CLASS(Billboard, engine::Behaviour)

void Billboard::Describe(engine::ClassBuilder<Billboard>& c) {
    c.Field("Flip", &Billboard::Flip)
        .Field("FlipWithScale", &Billboard::FlipWithScale)
        .Field("FlipRandom", &Billboard::FlipRandom)
        .Field("useWarmup", &Billboard::useWarmup)
        .Field("NoneRenderers", &Billboard::NoneRenderers)
        .Field("initialized", &Billboard::initialized);
}

namespace {
engine::Vector3 Abs(engine::Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

engine::Quaternion WithoutRoll(const engine::Quaternion& rotation) {
    const engine::Vector3 e = rotation.EulerAngles();
    return engine::Quaternion::Euler(e.x, e.y, 0.0f);
}

void Mirror(engine::Transform& transform, bool flip, bool flipWithScale, bool turnKeepsScale) {
    const engine::Vector3 scale = transform.LocalScale();
    if (flip && flipWithScale) {
        // Starting from the absolute scale makes repeated calls agree: an x of 2 becomes -2, and
        // -2 stays -2 instead of flipping back.
        engine::Vector3 mirrored = Abs(scale);
        mirrored.x = -mirrored.x;
        transform.SetLocalScale(mirrored);
    } else if (flip) {
        // This turn is added to the current rotation, so the caller must have set that afresh;
        // otherwise a second call would complete 360 degrees and undo the mirror.
        transform.Rotate({0.0f, 180.0f, 0.0f});
        // A negative x scale left from an earlier mirror would cancel the half turn, so it is made
        // positive.
        if (!turnKeepsScale) transform.SetLocalScale(Abs(scale));
    } else if (scale.x < 0.0f) {
        // Only x decides, but y and z are made positive along with it.
        transform.SetLocalScale(Abs(scale));
    }
}
}  // namespace

void Billboard::ApplyBillboardRotation(engine::Transform& transform, engine::Camera* camera, bool flip,
                                       bool flipWithScale, bool nullifyZ) {
    if (!camera) camera = engine::Camera::Main();
    if (!camera) return;
    transform.SetRotation(camera->FacingRotation());
    if (!nullifyZ) {
        // The local angles follow from the world rotation and the parent, so they are read only
        // after the world rotation is set.
        engine::Vector3 local = transform.LocalEulerAngles();
        local.z = 0.0f;
        transform.SetLocalEulerAngles(local);
    }
    Mirror(transform, flip, flipWithScale, false);
}

void Billboard::ApplyBillboardRotation(engine::Transform& transform, const engine::Quaternion& rotation, bool flip,
                                       bool flipWithScale) {
    transform.SetRotation(WithoutRoll(rotation));
    Mirror(transform, flip, flipWithScale, true);
}

// Leaves out trans, which therefore starts as null until EnableStep sets it. A field added to the
// class has to be added here too, or copies will lose its value.
Billboard::Billboard(const Billboard& other)
    : Behaviour(other),
      Flip(other.Flip),
      FlipWithScale(other.FlipWithScale),
      FlipRandom(other.FlipRandom),
      useWarmup(other.useWarmup),
      UsedSprite(other.UsedSprite),
      NoneRenderers(other.NoneRenderers),
      initialized(other.initialized) {}

bool Billboard::GetFlipped() const {
    if (!FlipRandom) return Flip;
    const engine::Vector3 p = GetTransform().Position();
    const float a = powf(p.x * 4172.452f, 1.8f);
    const float b = powf(p.y * 2409.124f, 4.2f);
    // The remainder is below 20, so 10 cuts its range in half. The same x and y give the same
    // answer each time, and z plays no part; at the origin both powers are 0 and the object is not
    // mirrored.
    const float r = fmodf(a + b, 20.0f);
    // A negative coordinate has no real power: not a number, which compares false, so not mirrored.
    return r >= 10.0f;
}

void Billboard::Rotate(engine::Camera* camera) {
    if (!camera) camera = engine::Camera::Current();
    if (!camera) return;
    ApplyBillboardRotation(GetTransform(), camera, GetFlipped(), FlipWithScale, true);
}

void Billboard::SetUseWarmup(bool value) {
    useWarmup = value;
    EnableStep();
}

void Billboard::EnableStep() {
    initialized = true;
    trans = &GetTransform();
    Rotate(engine::Camera::Main());
}

void Billboard::OnEnable() {
    EnableStep();
}

void Billboard::OnTransformParentChanged() {
    // An inactive billboard can skip this, since OnEnable turns it later.
    if (IsActiveAndEnabled()) Rotate(engine::Camera::Main());
}

// A mirror made by scale lasts: the next enable mirrors by scale again.
void Billboard::OnDisable() {
    if (GetTransform().LocalScale().x < 0.0f) {
        Flip = true;
        FlipWithScale = true;
    }
}
