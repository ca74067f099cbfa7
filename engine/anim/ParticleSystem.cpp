/*
 * Steps particles on the CPU and draws each as a textured quad. While enabled, the component is
 * registered with the runtime's animation list; Animate hands the frame's delta to Simulate, which
 * ages and moves the live particles, emits new ones by rate and burst, then removes the expired.
 * Emit(RenderContext&) only reads what is left, while Emit(int) creates particles. Play, Stop,
 * Clear and IsAlive share ForTree to reach one system or a whole subtree. All randomness after
 * seeding comes from state_ through Next, so the order of draws is part of the result.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/Color32.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Sprite.h"
#include "engine/time/FrameTime.h"

namespace engine {

ENGINE_REGISTER_CLASS(ParticleSystem, Renderer)

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Renderer(other),
      Animated(other),
      duration_(other.duration_),
      looping_(other.looping_),
      startDelay_(other.startDelay_),
      playOnAwake_(other.playOnAwake_),
      startLifetime_(other.startLifetime_),
      startSpeed_(other.startSpeed_),
      startSize_(other.startSize_),
      startColor_(other.startColor_),
      gravity_(other.gravity_),
      space_(other.space_),
      maxParticles_(other.maxParticles_),
      randomSeed_(other.randomSeed_),
      autoRandomSeed_(other.autoRandomSeed_),
      emission_(other.emission_),
      rateOverTime_(other.rateOverTime_),
      bursts_(other.bursts_),
      shape_(other.shape_),
      radius_(other.radius_),
      angle_(other.angle_),
      boxSize_(other.boxSize_),
      shapeScale_(other.shapeScale_),
      sizeOverLifetime_(other.sizeOverLifetime_),
      alphaOverLifetime_(other.alphaOverLifetime_),
      sprites_(other.sprites_),
      material_(other.material_),
      sizeMultiplier_(other.sizeMultiplier_) {}

// Sprites and material are read into the asset fields, not the ones used for drawing;
// OnAfterDeserialize turns them into render objects.
void ParticleSystem::Describe(ClassBuilder<ParticleSystem>& c) {
    c.Field("duration", &ParticleSystem::duration_)
        .Field("looping", &ParticleSystem::looping_)
        .Field("startDelay", &ParticleSystem::startDelay_)
        .Field("playOnAwake", &ParticleSystem::playOnAwake_)
        .Field("startLifetime", &ParticleSystem::startLifetime_)
        .Field("startSpeed", &ParticleSystem::startSpeed_)
        .Field("startSize", &ParticleSystem::startSize_)
        .Field("startColor", &ParticleSystem::startColor_)
        .Field("gravity", &ParticleSystem::gravity_)
        .Field("simulationSpace", &ParticleSystem::space_)
        .Field("maxParticles", &ParticleSystem::maxParticles_)
        .Field("randomSeed", &ParticleSystem::randomSeed_)
        .Field("autoRandomSeed", &ParticleSystem::autoRandomSeed_)
        .Field("emission", &ParticleSystem::emission_)
        .Field("rateOverTime", &ParticleSystem::rateOverTime_)
        .Field("bursts", &ParticleSystem::bursts_)
        .Field("shape", &ParticleSystem::shape_)
        .Field("radius", &ParticleSystem::radius_)
        .Field("angle", &ParticleSystem::angle_)
        .Field("boxSize", &ParticleSystem::boxSize_)
        .Field("shapeScale", &ParticleSystem::shapeScale_)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime_)
        .Field("alphaOverLifetime", &ParticleSystem::alphaOverLifetime_)
        .Field("sprites", &ParticleSystem::spriteAssets_)
        .Field("material", &ParticleSystem::materialAsset_);
}

void ParticleSystem::OnAfterDeserialize() {
    Renderer::OnAfterDeserialize();
    sprites_.clear();
    // A missing asset still takes up a null slot, so the later sprites keep their index in the
    // sheet.
    for (const auto& asset : spriteAssets_)
        sprites_.push_back(asset ? RenderAssets::SpriteFrom(*asset) : nullptr);
    if (materialAsset_) material_ = RenderAssets::MaterialFrom(*materialAsset_);
    // The assets serve only as input to the conversion above. From here on sprites_ and material_
    // hold the result, and those are what the copy constructor carries over.
    spriteAssets_.clear();
    materialAsset_.reset();
}

void ParticleSystem::OnEnable() {
    Owner().GetRuntime().Animation().Add(*this);
    // Each activation plays again, so a pooled effect plays every time it is handed out.
    if (playOnAwake_) Play(false);
}

void ParticleSystem::OnDisable() {
    Owner().GetRuntime().Animation().Remove(*this);
}

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) const {
    // The const_cast lets the const IsAlive share this walk with the calls that change state, so a
    // callback passed from a const method must only read.
    if (!withChildren) {
        f(const_cast<ParticleSystem&>(*this));
        return;
    }
    for (ParticleSystem* s : Owner().GetComponentsInChildren<ParticleSystem>(true))
        f(*s);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& s) {
        // A system still emitting is left alone. One that has stopped emitting but has particles
        // in flight does start over, and those particles stay.
        if (s.playing_ && s.emitting_) return;
        s.Reseed();
        s.playing_ = s.emitting_ = true;
        s.elapsed_ = s.emitDebt_ = 0.0f;
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& s) {
        // Simulate moves and ages particles without looking at playing_, so after a plain
        // StopEmitting the live ones still run out their lifetimes.
        s.playing_ = s.emitting_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) s.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    bool alive = false;
    // emitting_ is already set during the start delay, so a system that has yet to show its first
    // particle counts as alive.
    ForTree(withChildren, [&](ParticleSystem& s) { alive = alive || s.emitting_ || !s.particles_.empty(); });
    return alive;
}

void ParticleSystem::SetRandomSeed(uint32_t seed) {
    randomSeed_ = seed;
    // Must be cleared before Reseed, which would otherwise take a random seed instead of the one
    // just stored.
    autoRandomSeed_ = false;
    Reseed();
}

void ParticleSystem::Reseed() {
    uint32_t seed = autoRandomSeed_ ? std::random_device{}() : randomSeed_;
    // The sequence below is stuck at zero; every other start works.
    state_ = seed * 2654435761u + 0x9E3779B9u;
    if (state_ == 0) state_ = 1;
}

float ParticleSystem::Next() {
    // xorshift32: the same numbers on every machine, and cheap.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Keeps the top 24 bits and divides by 2^24. A float holds 24 bits exactly, so the largest
    // result is 16777215/16777216 and rounding can't reach 1.
    return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the maximum the particle is dropped before any number is drawn, so a refused particle
    // doesn't advance the random sequence.
    if (static_cast<int>(particles_.size()) >= maxParticles_) return;
    auto onSphere = [this] {
        // An even z and an even angle spread points evenly over the unit sphere; z = 0.6 gives a
        // ring of radius 0.8. The max keeps rounding from putting a negative number under the
        // root.
        const float z = 2.0f * Next() - 1.0f;
        const float phi = 2.0f * Mathf::kPi * Next();
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return Vector3(r * std::cos(phi), r * std::sin(phi), z);
    };
    auto outwards = [](Vector3 p, Vector3 otherwise) {
        const float m = p.Magnitude();
        // A point at the centre has no outward direction, and dividing by its length would give no
        // usable vector, so the fallback is taken.
        return m > 1e-6f ? p / m : otherwise;
    };
    Vector3 position, direction;
    switch (shape_) {
        case Shape::Point:
            direction = onSphere();
            break;
        case Shape::Circle: {
            const float phi = 2.0f * Mathf::kPi * Next();
            // The square root spreads points evenly by area: a draw of 0.25 gives half the radius,
            // and that inner disc is a quarter of the whole.
            const float r = radius_ * std::sqrt(Next());
            position = {r * std::cos(phi), r * std::sin(phi), 0.0f};
            direction = outwards(position, Vector3::Up());
            break;
        }
        case Shape::Sphere:
            // The cube root does the same by volume: a draw of 0.125 gives half the radius, which
            // encloses an eighth of the sphere.
            position = onSphere() * (radius_ * std::cbrt(Next()));
            direction = outwards(position, Vector3::Up());
            break;
        case Shape::Box:
            // Braces evaluate left to right, so x, y and z take their random numbers in that
            // order.
            position = {(Next() - 0.5f) * boxSize_.x, (Next() - 0.5f) * boxSize_.y, (Next() - 0.5f) * boxSize_.z};
            direction = Vector3::Up();
            break;
        case Shape::Cone: {
            // Upwards, spread within the cone's angle, from a disc at its base.
            const float phi = 2.0f * Mathf::kPi * Next();
            const float r = std::sqrt(Next());
            position = {radius_ * r * std::cos(phi), 0.0f, radius_ * r * std::sin(phi)};
            // The lean grows with the distance from the axis: the centre goes straight up and the
            // rim leans by the full angle. At 45 degrees and r = 0.5 the slope is 0.5, about 27
            // degrees.
            const float spread = std::tan(angle_ * Mathf::kDeg2Rad) * r;
            direction = outwards({spread * std::cos(phi), 1.0f, spread * std::sin(phi)}, Vector3::Up());
            break;
        }
    }
    // Only the position is scaled. The direction is already chosen, so stretching the shape
    // changes neither heading nor speed.
    position = {position.x * shapeScale_.x, position.y * shapeScale_.y, position.z * shapeScale_.z};
    Vector3 velocity = direction * Draw(startSpeed_);
    // World particles are placed once, here, and don't follow the object afterwards; local ones
    // are transformed anew each time they are drawn.
    if (space_ == Space::World) {
        position = LocalToWorld().MultiplyPoint3x4(position);
        velocity = LocalToWorld().MultiplyVector(velocity);
    }
    const float lifetime = Draw(startLifetime_);
    // The lifetime fills both the remaining and the start value, so the life fraction begins at 0.
    // The size multiplier is baked in at birth, so changing it affects later particles only.
    particles_.push_back({position, velocity, lifetime, lifetime, Draw(startSize_) * sizeMultiplier_, startColor_});
}

void ParticleSystem::Animate(const FrameTime& time) {
    Simulate(time.Delta());
}

void ParticleSystem::Simulate(float dt) {
    const Vector3 fall{0.0f, -9.81f * gravity_ * dt, 0.0f};
    // Runs before emission, so a new particle is neither aged nor moved in the step that creates
    // it. Velocity changes first and the position uses the new value: at gravity 1 and dt 0.1 a
    // resting particle gains -0.981 and moves -0.0981.
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity += fall;
        p.position += p.velocity * dt;
    }
    if (playing_ && emitting_) {
        float from = elapsed_ - startDelay_;
        elapsed_ += dt;
        float to = elapsed_ - startDelay_;
        if (to > 0.0f) {
            // Cuts off the part of the step inside the delay. With a delay of 1, elapsed 0.9 and
            // dt 0.2, the span -0.1 to 0.1 becomes 0 to 0.1.
            from = std::max(from, 0.0f);
            if (!looping_) to = std::min(to, duration_);
            if (emission_ && to > from) {
                emitDebt_ += rateOverTime_ * (to - from);
                // Whole particles are emitted and the fraction is carried over: at rate 10 and a
                // 0.25 step, 2.5 emits 2 and keeps 0.5, so the next step emits 3.
                const int due = static_cast<int>(emitDebt_);
                emitDebt_ -= static_cast<float>(due);
                Emit(due);
                // Bursts fire once per cycle, at the first step whose span holds their time.
                const int first = looping_ && duration_ > 0.0f ? static_cast<int>(std::floor(from / duration_)) : 0;
                // One step can touch several cycles. With a duration of 5, a span of 4.9 to 5.1
                // covers cycles 0 and 1, so a burst at time 0 fires at 5.0.
                const int last = looping_ && duration_ > 0.0f ? static_cast<int>(std::floor(to / duration_)) : 0;
                for (int cycle = first; cycle <= last; ++cycle)
                    for (const Burst& b : bursts_) {
                        const float at = static_cast<float>(cycle) * duration_ + b.time;
                        // The end is excluded because the next step starts at this same value; a
                        // burst exactly there fires once, in that step.
                        if (at >= from && at < to) Emit(b.count);
                    }
            }
            // Outside the emission_ check, so a one-shot run also ends on time while emission is
            // switched off.
            if (!looping_ && elapsed_ - startDelay_ >= duration_) emitting_ = false;
        }
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
    // Has to follow the removal above: a finished run counts as playing until its last particle is
    // gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    const size_t n = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), n, out.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    // A negative maximum is raised to 0 before the cast, which would otherwise turn it into a huge
    // size.
    const size_t n = std::min(particles.size(), static_cast<size_t>(std::max(maxParticles_, 0)));
    particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

void ParticleSystem::SetSprite(int slot, std::shared_ptr<Sprite> sprite) {
    if (slot < 0) return;
    // Slots opened by growing are null and draw with the material's texture.
    if (slot >= static_cast<int>(sprites_.size())) sprites_.resize(static_cast<size_t>(slot) + 1);
    sprites_[slot] = std::move(sprite);
}

std::shared_ptr<Sprite> ParticleSystem::GetSprite(int slot) const {
    return slot >= 0 && slot < static_cast<int>(sprites_.size()) ? sprites_[slot] : nullptr;
}

const Matrix4x4& ParticleSystem::LocalToWorld() const {
    return GetTransform().LocalToWorld();
}

void ParticleSystem::Emit(RenderContext& context) {
    if (particles_.empty()) return;
    const float ppu = context.PixelsPerUnit();
    const Color tint = material_ ? material_->GetColor() : Color::White();
    const BlendMode blend = material_ ? material_->Blend() : BlendMode::Normal;
    const Texture* fallback = material_ ? material_->MainTexture().get() : nullptr;
    const int frames = static_cast<int>(sprites_.size());
    for (const Particle& p : particles_) {
        // A start lifetime of 0 counts as fully aged, which avoids the division. The clamp covers
        // particles written back with more time remaining than they started with.
        const float life = p.startLifetime > 0.0f ? Mathf::Clamp01(1.0f - p.remainingLifetime / p.startLifetime) : 1.0f;
        const float size = p.size * (sizeOverLifetime_.Empty() ? 1.0f : sizeOverLifetime_.Evaluate(life));
        const float alpha = alphaOverLifetime_.Empty() ? 1.0f : alphaOverLifetime_.Evaluate(life);
        // With 4 frames, life 0.6 gives 2.4 and so frame 2; life 1 would give 4, which the min
        // holds at frame 3.
        const Sprite* sprite =
            frames > 0 ? sprites_[std::min(frames - 1, static_cast<int>(life * frames))].get() : nullptr;
        const Texture* texture = sprite && sprite->GetTexture() ? sprite->GetTexture().get() : fallback;
        const Rect uv = sprite ? sprite->UVRect() : Rect{0.0f, 0.0f, 1.0f, 1.0f};
        const Vector3 world = space_ == Space::World ? p.position : LocalToWorld().MultiplyPoint3x4(p.position);
        const Vector2 c = context.ToPixels(world);
        const float h = 0.5f * size * ppu;
        const Vector2 corners[4] = {{c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x + h, c.y + h}, {c.x - h, c.y + h}};
        // Paired by index with corners. The lowest pixel y takes YMax, since v runs opposite to
        // pixel y.
        const Vector2 uvs[4] = {
            {uv.XMin(), uv.YMax()}, {uv.XMax(), uv.YMax()}, {uv.XMax(), uv.YMin()}, {uv.XMin(), uv.YMin()}};
        Color color = p.color * tint;
        color.a *= alpha;
        context.QuadPixels(texture, blend, corners, uvs, Color32(color));
    }
}

}  // namespace engine
