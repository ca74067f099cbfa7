/*
 * Runs a particle flight from its emission to its last landing. Set closes the flight before it,
 * works out a count, stores the callbacks and starts an emission routine beside either an
 * attraction routine, which pulls particles and counts landings, or a despawn routine, which waits
 * for them to die. The routines share the emission flag and the number of particles not yet
 * landed. A stored last-landing callback marks a flight as under way, and the flight number tells
 * a newer one apart. The static particle total spans all objects.
 */
#include "visuals/AttractedParticles.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/time/Random.h"
#include "foundation/Extensions.h"
#include "world/GameCamera.h"

REGISTER_CLASS(AttractedParticles, SpawnableProp)

namespace {

// No flight shows more; far beyond any authored count, it keeps the sum of all flights a whole number.
constexpr float kMostParticles = 1 << 20;
// Emission delays this short are not worth a frame.
constexpr float kShortestDelay = 0.002f;

}  // namespace

void AttractedParticles::Describe(engine::ClassBuilder<AttractedParticles>& c) {
    c.Field("emissionDelayCurve", &AttractedParticles::emissionDelayCurve)
        .Field("attractionPowerCurve", &AttractedParticles::attractionPowerCurve)
        .Field("amountToParticleCount", &AttractedParticles::amountToParticleCount);
}

void AttractedParticles::Awake() {
    SpawnableProp::Awake();
    particleSystem = GetComponent<engine::ParticleSystem>();
}

int AttractedParticles::ParticleCountFor(double amount, int flying) const {
    // Written so that a value that is not a number falls through to none.
    if (!(amount > 10.0)) return amount >= 1.0 ? static_cast<int>(amount) : 0;
    const float place = engine::Mathf::InverseLerp(0.0f, 2000.0f, static_cast<float>(std::min(amount, 2000.0)));
    // With 15 particles already flying the factor is 15 / 30, so a curve value of 40 gives 20
    // particles.
    const float count = 15.0f / (static_cast<float>(flying) + 15.0f) * amountToParticleCount.Evaluate(place);
    if (!std::isfinite(count)) return 1;
    return std::max(1, static_cast<int>(std::ceil(std::min(count, kMostParticles))));
}

int AttractedParticles::Set(engine::Transform* target, engine::Vector3 targetPosition, double amount,
                            std::function<void()> onParticleHit, std::function<void()> onLastParticleHit,
                            std::function<void()> onParticleSpawn, float sizeMultiplier, int itemID) {
    CutOff();
    const uint32_t flight = ++flight_;
    engine::ParticleSystem* system = particleSystem.Get();
    if (!system) {
        engine::Log::Error("AttractedParticles '" + Owner().Name() + "' has no particle system: nothing flies");
        if (onLastParticleHit) onLastParticleHit();
        return 0;
    }
    this->itemID = itemID;
    system->SetStartSizeMultiplier(sizeMultiplier);
    // Read after CutOff, which has given back the count of this object's earlier flight, so a
    // flight is not thinned by the one it replaces.
    const int flying = particleCount;
    system->Clear();
    const int count = ParticleCountFor(amount, flying);
    particleCount += count;

    this->target = target ? &target->Owner() : nullptr;
    // Kept apart from the reference, which reads as empty both when no target was given and when
    // the target is gone.
    hadTarget_ = target != nullptr;
    this->targetPosition = targetPosition;
    this->onParticleHit = std::move(onParticleHit);
    this->onParticleSpawn = std::move(onParticleSpawn);
    this->onLastParticleHit = [count, given = std::move(onLastParticleHit)] {
        // Undoes the addition made above before the caller's code runs, so a flight started from
        // there sees the lower total.
        particleCount -= count;
        if (given) given();
    };

    // The emission starts first: within a frame it emits before the attraction of the same flight looks.
    if (!StartRoutine(EmissionRoutine(flight, count)).IsRunning()) {
        // Refused (an inactive object): the flight ends before it began.
        CutOff();
        return count;
    }
    if (target || targetPosition != engine::Vector3::Zero())
        StartRoutine(AttractionRoutine(flight));
    else
        StartRoutine(DespawnRoutine(flight));
    return count;
}

bool AttractedParticles::Ongoing(const engine::Ref<AttractedParticles>& self, uint32_t flight) const {
    return self && flight_ == flight && onLastParticleHit;
}

engine::Routine AttractedParticles::EmissionRoutine(uint32_t flight, int count) {
    // Cleared before the first wait, so the companion routine does not take a system that is still
    // empty for a finished flight.
    emissionRoutineDone = false;
    intentionAmount = 0;
    co_await engine::Wait::EndOfFrame();
    engine::Ref<AttractedParticles> self(this);
    engine::ParticleSystem* system = particleSystem.Get();
    if (!system) co_return;
    // From the shared source, so that a seeded run replays its flights exactly.
    system->SetRandomSeed(static_cast<uint32_t>(engine::Random::Value() * 100000.0f));
    for (int i = 0; i < count; ++i) {
        system->Emit(1);
        if (onParticleSpawn) {
            // A copy, since the callback may end this object and with it the stored one.
            std::function<void()> spawned = onParticleSpawn;
            spawned();
            if (!Ongoing(self, flight)) co_return;
        }
        ++intentionAmount;
        // At index 5 of 20 the curve is read at 0.25; a value of 0.5 gives 0.025 s, while 0.02
        // gives 0.001 s and the next particle follows without a wait.
        const float share = emissionDelayCurve.Evaluate(static_cast<float>(i) / static_cast<float>(count));
        const float delay = engine::Mathf::Lerp(0.0f, 0.05f, share);
        if (delay > kShortestDelay) co_await engine::Wait::Seconds(delay);
    }
    emissionRoutineDone = true;
}

bool AttractedParticles::TargetLost() const {
    if (!hadTarget_) return false;
    const engine::Object* goal = target.Get();
    return !goal || !goal->ActiveInHierarchy();
}

engine::Vector3 AttractedParticles::GoalPoint(bool fixedMode) const {
    const engine::ParticleSystem& system = *particleSystem.Get();
    // AttractionRoutine tests the system and the target right before each pull, so neither is
    // tested again here.
    const engine::Vector3 world = fixedMode ? targetPosition : GameCamera::PointObject2FakeGUI(&target->GetTransform());
    if (system.SimulationSpace() == engine::ParticleSystem::Space::World) return world;
    // Particle positions are relative to the system here, so the goal is converted to match.
    return system.GetTransform().InverseTransformPoint(world);
}

AttractedParticles::Step AttractedParticles::Attract(uint32_t flight, bool fixedMode) {
    engine::ParticleSystem& system = *particleSystem.Get();
    live_.resize(static_cast<size_t>(system.ParticleCount()));
    const int live = system.GetParticles(live_);
    const std::span<engine::ParticleSystem::Particle> particles(live_.data(), static_cast<size_t>(live));
    // While emission goes on, an empty system may only be between two particles. Landings not
    // counted yet are left to AttractionRoutine.
    if (emissionRoutineDone &&
        std::none_of(particles.begin(), particles.end(), [](const auto& p) { return p.remainingLifetime > 0.0f; }))
        return Step::Arrived;

    const engine::Vector3 goal = GoalPoint(fixedMode);
    for (engine::ParticleSystem::Particle& p : particles) {
        const float left = p.startLifetime > 0.0f ? p.remainingLifetime / p.startLifetime : 0.0f;
        // A new particle reads the curve at 0.1, one at half its life at 0.6 and a dying one at
        // 1.1.
        const float pull = attractionPowerCurve.Evaluate(1.1f - left);
        p.position = engine::Vector3::Lerp(p.position, goal, pull);
    }
    // With 5 particles emitted and uncounted and 3 still alive, 2 have landed.
    const int landed = intentionAmount - live;
    intentionAmount = live;
    if (!Land(flight, landed)) return Step::CutOff;
    system.SetParticles(particles);
    return Step::Flying;
}

engine::Routine AttractedParticles::AttractionRoutine(uint32_t flight) {
    const bool fixedMode = !hadTarget_ && targetPosition != engine::Vector3::Zero();
    engine::Ref<AttractedParticles> self(this);
    while (particleSystem && (particleSystem->IsAlive() || !emissionRoutineDone) && !TargetLost()) {
        const Step step = Attract(flight, fixedMode);
        if (step == Step::CutOff) co_return;
        if (step == Step::Arrived) break;
        co_await engine::Wait::EndOfFrame();
    }
    // A target that went away takes every particle still flying as landed at once.
    const int flying = particleSystem && !TargetLost() ? particleSystem->ParticleCount() : 0;
    const int rest = intentionAmount - flying;
    // The final landing is held back: with a rest of 4, three go through Land and the fourth
    // raises only the class-wide hit before the last callback.
    if (!Land(flight, rest - 1)) co_return;
    RaiseHit();
    if (!Ongoing(self, flight)) co_return;
    LastLanding();
    // Ongoing would be false here in any case, since LastLanding has emptied the callback, so the
    // object and the flight number are tested directly.
    if (!self || flight_ != flight) co_return;
    while (particleSystem && particleSystem->IsAlive())
        co_await engine::Wait::NextFrame();
    Despawn();
}

engine::Routine AttractedParticles::DespawnRoutine(uint32_t flight) {
    engine::Ref<AttractedParticles> self(this);
    co_await engine::Wait::NextFrame();
    // Not before the last particle went out: a flight asked for between two frames emits only at the end of the
    // next, and a slow emission may see its first particles die before the last is out.
    while (particleSystem && (particleSystem->IsAlive() || !emissionRoutineDone))
        co_await engine::Wait::NextFrame();
    // However many particles flew, an unattracted flight reports a single landing.
    if (!Land(flight, 1)) co_return;
    LastLanding();
    if (self && flight_ == flight) Despawn();
}

bool AttractedParticles::Land(uint32_t flight, int count) {
    engine::Ref<AttractedParticles> self(this);
    for (int i = 0; i < count; ++i) {
        if (onParticleHit) {
            // A copy, for the callback may start another flight, which replaces the stored one
            // while it runs.
            std::function<void()> landed = onParticleHit;
            landed();
            if (!Ongoing(self, flight)) return false;
        }
        RaiseHit();
        if (!Ongoing(self, flight)) return false;
    }
    return true;
}

void AttractedParticles::RaiseHit() const {
    Extensions::Execute(OnParticleHit, itemID);
}

void AttractedParticles::LastLanding() {
    // Emptied before the call, so a callback that disables or despawns this object meets a CutOff
    // with nothing left to do.
    std::function<void()> last = std::exchange(onLastParticleHit, nullptr);
    if (last) last();
}

void AttractedParticles::CutOff() {
    if (!onLastParticleHit) return;
    // Stopped before the callback runs; the other way round, routines the callback had just
    // started would be stopped as well.
    StopAllRoutines();
    LastLanding();
}

void AttractedParticles::OnDisable() {
    SpawnableProp::OnDisable();
    // One ending may pass through several of these hooks; the first delivers the last landing and
    // later ones find none pending.
    CutOff();
}

void AttractedParticles::OnDestroy() {
    SpawnableProp::OnDestroy();
    CutOff();
}

void AttractedParticles::OnDespawned(engine::SpawnPool& pool) {
    CutOff();
    SpawnableProp::OnDespawned(pool);
}
