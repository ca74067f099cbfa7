#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Animated.h"
#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"
#include "engine/io/Asset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

// Emits, moves and draws particles: camera-facing sprite quads that live for their lifetime, fall by gravity,
// and shrink or fade along authored curves. Particles advance in the animation stage, so after-frame callbacks
// and end-of-frame routines read and write this frame's particles, and what they write is what the frame draws.
// A particle whose remaining lifetime is 0 or below is gone at the end of the step that finds it so, one written
// back that way included. With autoRandomSeed off, one seed and the same frames give the same particles.
class ParticleSystem : public Renderer, public Animated {
public:
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float remainingLifetime = 0.0f;
        float startLifetime = 0.0f;
        float size = 1.0f;
        Color color = Color::White();
    };
    // A constant (min == max) or a value drawn evenly between the two.
    struct Range {
        float min = 0.0f;
        float max = 0.0f;
        static void Describe(ClassBuilder<Range>& c) { c.Field("min", &Range::min).Field("max", &Range::max); }
    };
    struct Burst {
        float time = 0.0f;
        int count = 0;
        static void Describe(ClassBuilder<Burst>& c) { c.Field("time", &Burst::time).Field("count", &Burst::count); }
    };
    enum class Space { Local, World };
    enum class Shape { Point, Circle, Sphere, Box, Cone };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    // Each of these acts on this system and, withChildren, on every system below it, inactive ones included.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    bool IsAlive(bool withChildren = true) const;

    // Emits at once, from the shape, whether playing or not (up to the maximum).
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    // Copies the live particles into the buffer, as many as fit; answers how many.
    int GetParticles(std::span<Particle> out) const;
    // Replaces the live particles by the first `count` of the buffer (up to the maximum).
    void SetParticles(std::span<const Particle> particles);

    float Duration() const { return duration_; }
    float LargestStartLifetime() const { return std::max(startLifetime_.min, startLifetime_.max); }
    float StartSizeMultiplier() const { return sizeMultiplier_; }
    void SetStartSizeMultiplier(float multiplier) { sizeMultiplier_ = multiplier; }
    uint32_t RandomSeed() const { return randomSeed_; }
    // Turns the automatic seed off and restarts the random sequence from the seed at once, so particles emitted by
    // hand from now on follow it; the next Play starts from it again.
    void SetRandomSeed(uint32_t seed);
    // Whether particle positions are kept in the world or in this object's space.
    Space SimulationSpace() const { return space_; }
    bool EmissionEnabled() const { return emission_; }
    void SetEmissionEnabled(bool on) { emission_ = on; }
    Vector3 ShapeScale() const { return shapeScale_; }
    void SetShapeScale(Vector3 scale) { shapeScale_ = scale; }
    // The texture sheet's sprites; slot 0 may be set at run time (a list of one grows to take it).
    void SetSprite(int slot, std::shared_ptr<Sprite> sprite);
    std::shared_ptr<Sprite> GetSprite(int slot) const;
    // Where the simulation space lies in the world.
    const Matrix4x4& LocalToWorld() const;

    void Animate(const FrameTime& time) override;
    void Emit(RenderContext& context) override;

    static void Describe(ClassBuilder<ParticleSystem>& c);
    void OnAfterDeserialize() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float Next();  // evenly in [0, 1)
    float Draw(const Range& range) { return range.min + (range.max - range.min) * Next(); }
    void Reseed();
    void EmitOne();
    void Simulate(float dt);
    template <class F>
    void ForTree(bool withChildren, F&& f) const;

    // Authored.
    float duration_ = 5.0f;
    bool looping_ = true;
    float startDelay_ = 0.0f;
    bool playOnAwake_ = true;
    Range startLifetime_{5.0f, 5.0f};
    Range startSpeed_{5.0f, 5.0f};
    Range startSize_{1.0f, 1.0f};
    Color startColor_ = Color::White();
    float gravity_ = 0.0f;  // times 9.81 units per second squared, downwards
    Space space_ = Space::Local;
    int maxParticles_ = 1000;
    uint32_t randomSeed_ = 0;
    bool autoRandomSeed_ = true;
    bool emission_ = true;
    float rateOverTime_ = 10.0f;
    std::vector<Burst> bursts_;
    Shape shape_ = Shape::Cone;
    float radius_ = 1.0f;
    float angle_ = 25.0f;  // of the cone, in degrees
    Vector3 boxSize_ = Vector3::One();
    Vector3 shapeScale_ = Vector3::One();
    AnimationCurve sizeOverLifetime_;  // of the life fraction; none keeps the start size
    AnimationCurve alphaOverLifetime_;
    std::vector<std::shared_ptr<const Asset>> spriteAssets_;
    std::shared_ptr<const Asset> materialAsset_;

    std::vector<std::shared_ptr<Sprite>> sprites_;
    std::shared_ptr<Material> material_;
    float sizeMultiplier_ = 1.0f;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float elapsed_ = 0.0f;   // since Play, the delay included
    float emitDebt_ = 0.0f;  // fraction of a particle owed by the rate
    uint32_t state_ = 1;     // of the random sequence
};

inline std::optional<int64_t> ReadEnumName(std::type_identity<ParticleSystem::Space>, std::string_view name) {
    if (name == "Local") return 0;
    if (name == "World") return 1;
    return std::nullopt;
}

inline std::optional<int64_t> ReadEnumName(std::type_identity<ParticleSystem::Shape>, std::string_view name) {
    constexpr std::string_view names[] = {"Point", "Circle", "Sphere", "Box", "Cone"};
    for (size_t i = 0; i < std::size(names); ++i)
        if (names[i] == name) return static_cast<int64_t>(i);
    return std::nullopt;
}

}  // namespace engine
