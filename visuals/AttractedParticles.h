#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "foundation/Callback.h"
#include "visuals/SpawnableProp.h"

// The particle object of an item flight: it emits particles for an amount, pulls each one to a target (a
// transform, usually a counter's icon, or a fixed world point) and reports every particle whose death counts as
// its landing, so that the receiver can pulse and count. Flights under way thin out the particles of new ones.
//
// A flight ends with exactly one last landing, also when its object is deactivated, disabled, handed back to the
// pool or destroyed before the flight got there; only the particles that landed by then are reported.
class AttractedParticles : public SpawnableProp {
public:
    // The delay between emissions, as a share of 0.05 s, over the emission's progress.
    engine::AnimationCurve emissionDelayCurve;
    // How strongly a particle is pulled to the goal in a frame, over its age (1.1 - the share of life left).
    engine::AnimationCurve attractionPowerCurve;
    // The particle count of an amount above 10, over the amount's place in [0, 2000].
    engine::AnimationCurve amountToParticleCount;

    // Every landing of every flight, with the flight's item.
    static inline Callback<void(int)> OnParticleHit;
    // Particles of all flights under way.
    static inline int particleCount = 0;

    std::function<void()> onParticleHit;
    // The caller's last-landing callback behind the wrapper that first gives the flight's count back; empty once
    // it ran.
    std::function<void()> onLastParticleHit;
    std::function<void()> onParticleSpawn;
    // What the particles fly to: the object of the target transform (a transform itself is no handle).
    engine::Ref<engine::Object> target;
    engine::Vector3 targetPosition;
    // The system on the same object, taken when the object is created; others may read and write its particles.
    engine::Ref<engine::ParticleSystem> particleSystem;
    bool emissionRoutineDone = true;
    // Emitted and not yet counted as landed.
    int intentionAmount = 0;
    int itemID = -1;

    // Starts a flight to the target, or without one to the fixed point (a zero point: no pull at all, one landing
    // once the particles died) and answers its particle count. A flight still under way on this object is cut
    // off first.
    int Set(engine::Transform* target, engine::Vector3 targetPosition, double amount,
            std::function<void()> onParticleHit, std::function<void()> onLastParticleHit,
            std::function<void()> onParticleSpawn, float sizeMultiplier, int itemID);

    // The particles an amount stands for while `flying` others are under way: the whole part up to 10 (none
    // below 1, and none for a negative or non-numeric amount), above that the thinned count from the curve, at
    // least 1.
    int ParticleCountFor(double amount, int flying) const;

    static void Describe(engine::ClassBuilder<AttractedParticles>& c);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnDespawned(engine::SpawnPool& pool) override;

private:
    enum class Step { Flying, Arrived, CutOff };

    // Each routine belongs to one flight (the count of Set calls) and stops when the flight changed or was cut off.
    engine::Routine EmissionRoutine(uint32_t flight, int count);
    engine::Routine AttractionRoutine(uint32_t flight);
    engine::Routine DespawnRoutine(uint32_t flight);
    bool Ongoing(const engine::Ref<AttractedParticles>& self, uint32_t flight) const;
    // One pull on the live particles, with the landings since the last one.
    Step Attract(uint32_t flight, bool fixedMode);
    engine::Vector3 GoalPoint(bool fixedMode) const;
    // The per-landing callback (when set) and then the class-wide landing, `count` times; false when a callback
    // cut the flight off meanwhile.
    bool Land(uint32_t flight, int count);
    void RaiseHit() const;
    // The wrapped last landing, at most once per flight.
    void LastLanding();
    // A flight that has not had its last landing gets it now, without further landings.
    void CutOff();
    // The flight had a target that is gone or no longer active in the scene.
    bool TargetLost() const;

    // The live particles, read and written once a frame.
    std::vector<engine::ParticleSystem::Particle> live_;
    bool hadTarget_ = false;
    uint32_t flight_ = 0;
};
