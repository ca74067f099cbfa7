#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

// Moves a sprite object like a particle: speed, spin, gravity and drag, an optional bounce on a floor, and a fade
// over its lifetime. Without a lifetime it stays opaque and, once it bounces to rest, leaves the sprite lying there.
class ObjectParticle : public engine::Behaviour {
public:
    // Below this squared speed a bounce counts as coming to rest.
    static constexpr float kRestSpeedSquared = 0.01f;
    // How far below the floor a bounce puts it, so the next frame's fall does not meet the floor at once.
    static constexpr float kBounceSink = 0.005f;

    // The sprites' alpha at an age: fading over the last quarter of the lifetime, and opaque without one.
    static float AlphaAt(float age, float life);

    static void Describe(engine::ClassBuilder<ObjectParticle>& c);

    // Seconds; 0 or less: no lifetime.
    float Life = 0.0f;
    // Local units per second.
    engine::Vector3 Speed;
    // Degrees per second.
    engine::Vector3 AngleSpeed;
    // Units per second squared.
    engine::Vector3 Gravity;
    // Multiplies the speed every frame.
    engine::Vector3 Drag = engine::Vector3::One();
    bool UseBounce = false;
    // Multiplies the speed at a bounce.
    engine::Vector3 BounseKoef{0.9f, -0.5f, 0.9f};
    float FloorLevel = 0.0f;
    std::vector<engine::Ref<engine::SpriteRenderer>> Spr;
    engine::Transform* Trans = nullptr;
    // Age in seconds.
    float Time = 0.0f;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Whether this frame's bounce happened.
    bool Bounce();
    void Fade();
};
