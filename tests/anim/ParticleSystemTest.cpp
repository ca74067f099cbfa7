/*
 * Drives particle systems filled from JSON and checks how particles are born, age, die, get
 * rewritten by the caller and repeat under a seed. Make prepares a system and Live copies out its
 * current particles; between the two, a test plays or emits by hand and steps the runtime. Random
 * values are checked by range or by comparing two runs with the same seed, not against fixed
 * numbers. Several tests share one burst setup whose particles all come at time zero.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/FillContext.h"
#include "engine/reflect/JsonDocument.h"

using namespace engine;
using Particle = ParticleSystem::Particle;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    Runtime runtime;
    Object* root = Object::Create("Drop");

    // Stops and empties the new component before filling it, so that nothing emitted under its
    // initial settings is left among the particles a test counts. The fill goes through the class
    // registry, the same description by which fields are named in JSON.
    ParticleSystem* Make(Object* on, const char* json) {
        auto* ps = on->AddComponent<ParticleSystem>();
        ps->Stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear);
        auto doc = JsonDocument::Parse(json);
        EXPECT_TRUE(doc);
        FillContext context("test");
        const ClassInfo* info = ClassRegistry::Global().ClassOf<ParticleSystem>();
        EXPECT_TRUE(info->Fill(ps, doc->Root(), context));
        context.Finish();
        return ps;
    }
    // Returns copies, so a test can edit them or keep them after the system has moved on. The
    // buffer holds 64, so a test that wants to see all its particles must stay within that number.
    std::vector<Particle> Live(const ParticleSystem& ps) {
        std::array<Particle, 64> buffer;
        return std::vector<Particle>(buffer.begin(), buffer.begin() + ps.GetParticles(buffer));
    }
};

// The rate is zero, so the ten particles come from the burst alone. They live between one and
// three seconds while the system itself runs for two and does not loop.
constexpr const char* kBurst = R"({"duration": 2, "looping": false, "startLifetime": {"min": 1, "max": 3},
    "startSpeed": {"min": 1, "max": 2}, "rateOverTime": 0, "bursts": [{"time": 0, "count": 10}],
    "autoRandomSeed": false, "randomSeed": 7, "shape": "Circle"})";

TEST_F(ParticleSystemTest, DurationAndLargestStartLifetimeReadAsAuthored) {
    ParticleSystem* ps = Make(root, kBurst);
    EXPECT_FLOAT_EQ(ps->Duration(), 2.0f);
    // The upper bound of the authored range, not the longest life among live particles; none has
    // been emitted here.
    EXPECT_FLOAT_EQ(ps->LargestStartLifetime(), 3.0f);
    EXPECT_EQ(ps->RandomSeed(), 7u);
}

TEST_F(ParticleSystemTest, LiveParticlesCountDownAndDie) {
    ParticleSystem* ps = Make(root, kBurst);
    ps->Play();
    runtime.Step(0.5f);
    ASSERT_EQ(ps->ParticleCount(), 10);
    for (const Particle& p : Live(*ps)) {
        EXPECT_GE(p.startLifetime, 1.0f);
        EXPECT_LE(p.startLifetime, 3.0f);
        EXPECT_FLOAT_EQ(p.remainingLifetime, p.startLifetime);  // born in this step
    }
    // Ageing starts with the step after birth, so this second step takes off the first half
    // second.
    runtime.Step(0.5f);
    for (const Particle& p : Live(*ps))
        EXPECT_FLOAT_EQ(p.remainingLifetime, p.startLifetime - 0.5f);
    // Three more seconds bring the age to 3.5, beyond the largest lifetime of 3. The two-second
    // duration has also run out, so the system is neither alive nor playing.
    for (int i = 0; i < 6; ++i)
        runtime.Step(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, WrittenParticlesAreWhatTheNextStepStartsFrom) {
    ParticleSystem* ps = Make(root, kBurst);
    // Emitting by hand gives particles without a Play call, and the step below still moves and
    // ages them.
    ps->Emit(2);
    std::vector<Particle> written = Live(*ps);
    ASSERT_EQ(written.size(), 2u);
    written[0].position = {10, 0, 0};
    written[0].velocity = {2, 0, 0};
    written[0].remainingLifetime = 1.0f;
    written[1].remainingLifetime = 0.0f;  // no lifetime left
    // Hands the edited copies back; changing them has no effect on the system until then. After
    // half a second the first is at 10 + 2 * 0.5 = 11 with 0.5 seconds left, and the second, with
    // no time left, is gone.
    ps->SetParticles(written);
    runtime.Step(0.5f);
    const std::vector<Particle> after = Live(*ps);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_FLOAT_EQ(after[0].position.x, 11.0f);
    EXPECT_FLOAT_EQ(after[0].remainingLifetime, 0.5f);
}

TEST_F(ParticleSystemTest, IsAliveWithChildrenSeesAChildsParticles) {
    ParticleSystem* parent = Make(root, kBurst);
    Object* sparks = Object::Create("Sparks", root);
    ParticleSystem* child = Make(sparks, kBurst);
    // The child is switched off before it emits, so the checks below show that an inactive child's
    // particles still count and that Clear, Play and Stop with children still reach it.
    sparks->SetActive(false);
    child->Emit(3);
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive(true));
    parent->Clear(true);
    EXPECT_FALSE(parent->IsAlive(true));
    parent->Play(true);
    EXPECT_TRUE(child->IsPlaying());
    parent->Stop(true);
    EXPECT_FALSE(child->IsPlaying());
}

TEST_F(ParticleSystemTest, TwoRunsWithOneSeedGiveTheSameParticles) {
    // Each run gets its own runtime and object, so the seed and settings are what the two runs
    // share. Live's copies outlast both.
    auto run = [&] {
        Runtime fresh;
        Object* o = Object::Create("Run");
        ParticleSystem* ps = Make(o, R"({"rateOverTime": 20, "gravity": 1, "autoRandomSeed": false,
            "randomSeed": 42, "shape": "Cone", "startSize": {"min": 0.5, "max": 1}})");
        ps->Play();
        // Twenty steps of 0.05 make one second, which at a rate of 20 gives the 20 particles
        // expected below.
        for (int i = 0; i < 20; ++i)
            fresh.Step(0.05f);
        return Live(*ps);
    };
    const std::vector<Particle> a = run();
    const std::vector<Particle> b = run();
    ASSERT_EQ(a.size(), 20u);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].size, b[i].size);
    }
    // Guards against a trivial match: particles within one run must differ from each other as
    // well.
    EXPECT_NE(a[0].position, a[1].position);
}

// Particles emitted by hand, without a Play, follow a seed given just before, so a flight that seeds its system
// from the shared random source replays exactly.
TEST_F(ParticleSystemTest, ASeedGivenBeforeEmittingByHandDecidesTheParticles) {
    ParticleSystem* ps = Make(root, R"({"playOnAwake": false, "shape": "Sphere", "startSpeed": {"min": 1, "max": 4},
        "startLifetime": {"min": 1, "max": 3}, "simulationSpace": "World"})");
    EXPECT_EQ(ps->SimulationSpace(), ParticleSystem::Space::World);
    // Clear comes first so that Live sees just the new three, and the seed must be set before Emit
    // because the particles' random values are drawn there.
    auto emitted = [&](uint32_t seed) {
        ps->Clear();
        ps->SetRandomSeed(seed);
        ps->Emit(3);
        return Live(*ps);
    };
    // The same seed twice must give equal particles, even though the system has emitted in
    // between; seed 10 must give others.
    const std::vector<Particle> a = emitted(9), b = emitted(9), c = emitted(10);
    ASSERT_EQ(a.size(), 3u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].startLifetime, b[i].startLifetime);
    }
    EXPECT_NE(a[0].position, c[0].position);
}

}  // namespace
