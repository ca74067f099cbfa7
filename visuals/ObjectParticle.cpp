/*
 * Steps a sprite object through particle motion. Awake gathers the sprites and the transform that
 * the later steps work on, so it has to run first. Each Update moves and spins the object, changes
 * the speed for the next frame, tries a bounce, fades the sprites and last decides whether the
 * particle ends.
 */
#include "visuals/ObjectParticle.h"

#include <algorithm>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/FrameTime.h"

REGISTER_CLASS(ObjectParticle, engine::Behaviour)

using engine::Vector3;

void ObjectParticle::Describe(engine::ClassBuilder<ObjectParticle>& c) {
    c.Field("Life", &ObjectParticle::Life)
        .Field("Speed", &ObjectParticle::Speed)
        .Field("AngleSpeed", &ObjectParticle::AngleSpeed)
        .Field("Gravity", &ObjectParticle::Gravity)
        .Field("Drag", &ObjectParticle::Drag)
        .Field("UseBounce", &ObjectParticle::UseBounce)
        .Field("BounseKoef", &ObjectParticle::BounseKoef)
        .Field("FloorLevel", &ObjectParticle::FloorLevel);
}

float ObjectParticle::AlphaAt(float age, float life) {
    // Without a lifetime the fade would divide by nothing (or count up from the end): such a particle is opaque.
    if (life <= 0.0f) return 1.0f;
    // With a life of 2 the alpha is 1 up to age 1.5, 0.5 at 1.75 and 0 from 2 on.
    return std::clamp(4.0f - 4.0f * age / life, 0.0f, 1.0f);
}

void ObjectParticle::Awake() {
    Spr.clear();
    for (engine::SpriteRenderer* renderer : Owner().GetComponentsInChildren<engine::SpriteRenderer>())
        Spr.emplace_back(renderer);
    Trans = &GetTransform();
}

void ObjectParticle::Start() {
    FloorLevel = std::min(FloorLevel, Trans->Position().y);
}

void ObjectParticle::Update() {
    const float dt = engine::FrameTime::Current().Delta();
    Trans->SetLocalPosition(Trans->LocalPosition() + Speed * dt);
    Trans->Rotate(AngleSpeed * dt);
    Speed = Vector3::Scale(Speed + Gravity * dt, Drag);
    const bool bounced = UseBounce && Bounce();
    Fade();
    if (Life > 0.0f) {
        if (Time > Life) engine::Destroy(&Owner());
        Time += dt;
    } else if (bounced && Speed.SqrMagnitude() < kRestSpeedSquared) {
        // Removes the component alone, whereas the branch above destroys the whole object.
        engine::Destroy(this);
    }
}

bool ObjectParticle::Bounce() {
    Vector3 position = Trans->LocalPosition();
    // Only a falling particle bounces: one already turned upwards may still be below the floor and
    // must be left to rise.
    if (FloorLevel < position.y || Speed.y >= 0.0f) return false;
    position.y = FloorLevel - kBounceSink;
    Trans->SetLocalPosition(position);
    // The default factors turn a speed of (1, -2, 0) into (0.9, 1, 0).
    Speed = Vector3::Scale(Speed, BounseKoef);
    return true;
}

void ObjectParticle::Fade() {
    const engine::Color color(1.0f, 1.0f, 1.0f, AlphaAt(Time, Life));
    for (const engine::Ref<engine::SpriteRenderer>& renderer : Spr)
        if (engine::SpriteRenderer* r = renderer.Get()) r->SetColor(color);
}
