/*
 * Checks how one-shot particle effects are played from a pool and when they go back to it. Most
 * tests build templates from short JSON texts, register them in the named pool, play an effect by
 * name and step the runtime until the pool has it back. The time out is the longest duration plus
 * largest start lifetime among the effect's systems, but at least four seconds. The last test sets
 * up no pool and plays effects from the content instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/FillContext.h"
#include "engine/reflect/JsonDocument.h"
#include "tests/support/EffectSpawns.h"
#include "visuals/Effects.h"

namespace {

using engine::Object;
using engine::ParticleSystem;
using engine::SpawnPool;
using engine::Vector3;

// Half-second frames, and effect templates made here, kept inactive under a holder of their own.
class EffectsTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.5f;

    EffectsTest() { holder->SetActive(false); }

    // A particle system with the authored fields of the text on the object.
    static ParticleSystem* System(Object* on, const std::string& json) {
        auto* system = on->AddComponent<ParticleSystem>();
        auto document = engine::JsonDocument::Parse(json);
        EXPECT_TRUE(document);
        engine::FillContext context("test");
        EXPECT_TRUE(engine::ClassRegistry::Global().ClassOf<ParticleSystem>()->Fill(system, document->Root(), context));
        context.Finish();
        return system;
    }
    static std::string Lasting(float duration, float longestLife) {
        // With playOnAwake off, a system that plays was started by Effects::Play. One burst at
        // time 0 and a fixed seed keep runs alike, and the two numbers decide the stay: with
        // duration 5 and longest life 2 it is 7 seconds.
        return R"({"looping": false, "playOnAwake": false, "rateOverTime": 0, "bursts": [{"time": 0, "count": 3}],
                   "autoRandomSeed": false, "randomSeed": 1, "duration": )" +
               std::to_string(duration) + R"(, "startLifetime": {"min": 0.5, "max": )" + std::to_string(longestLife) +
               "}}";
    }
    Object* Template(const std::string& name) {
        Object* templ = Object::Create(name, holder);
        // Registered while still bare: the tests add particle systems to the template afterwards,
        // and effects played later carry them.
        pool()->AddTemplate(*templ, 0);
        return templ;
    }
    SpawnPool* pool() {
        // Made on first use and not in the constructor, so a test that does not call this starts
        // with no pool of that name.
        if (!pool_) pool_ = SpawnPool::Create(Effects::PoolName);
        return pool_;
    }
    // How many seconds the effect stays out of the pool, to the frame.
    float SecondsOut(const Object& effect) {
        float seconds = 0.0f;
        // The limit ends the loop for an effect that does not come back, so a result of 30 means
        // that. Steps of 0.5 add up exactly in float.
        while (pool()->IsSpawned(effect) && seconds < 30.0f) {
            runtime.Step(kFrame);
            seconds += kFrame;
        }
        return seconds;
    }

    // Shipped effects are loaded by name from the content, wherever the test runs from.
    engine::ResourceLoader content{TOWN_CONTENT_DIR};
    engine::ResourceScope contentScope{content};
    engine::Runtime runtime;
    Object* holder = Object::Create("Templates");
    SpawnPool* pool_ = nullptr;
};

TEST_F(EffectsTest, AnEffectWhoseSystemsEndSoonerStaysOutFourSeconds) {
    Object* templ = Template("Short");
    // 0.5 + 0.5 = 1 second is shorter than the least stay, so the expected 4 comes from that and
    // not from the system.
    System(templ, Lasting(0.5f, 0.5f));
    testsupport::EffectSpawns spawns;

    engine::Transform* effect = Effects::Play(Vector3(1, 2, 3), "Short");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Position(), Vector3(1, 2, 3));
    EXPECT_TRUE(effect->Owner().GetComponent<ParticleSystem>()->IsPlaying());
    ASSERT_EQ(spawns.played.size(), 1u);
    EXPECT_EQ(spawns.played[0].name, "Short");
    EXPECT_EQ(spawns.played[0].position, Vector3(1, 2, 3));

    EXPECT_FLOAT_EQ(SecondsOut(effect->Owner()), 4.0f);
    EXPECT_FALSE(effect->Owner().ActiveSelf());
    EXPECT_EQ(effect->Owner().Parent(), &pool()->Owner());
}

TEST_F(EffectsTest, TheLongestSystemWithItsLargestStartLifetimeSetsTheStayAndInactiveChildrenPlayToo) {
    Object* templ = Template("Long");
    System(templ, Lasting(1.0f, 1.0f));
    Object* trail = Object::Create("Trail", templ);
    // The root would end after 1 + 1 = 2 seconds and this child after 5 + 2 = 7, so the child sets
    // the stay although it is inactive in the template.
    System(trail, Lasting(5.0f, 2.0f));
    trail->SetActive(false);

    engine::Transform* effect = Effects::Play(Vector3(), "Long");
    ASSERT_NE(effect, nullptr);
    std::vector<ParticleSystem*> systems = effect->Owner().GetComponentsInChildren<ParticleSystem>(true);
    ASSERT_EQ(systems.size(), 2u);
    for (ParticleSystem* system : systems)
        EXPECT_TRUE(system->IsPlaying()) << system->Owner().Name();
    EXPECT_FLOAT_EQ(SecondsOut(effect->Owner()), 7.0f);
}

TEST_F(EffectsTest, AnUnknownEffectIsOneErrorLineAndNothingIsHandedOut) {
    Template("Puff");
    testsupport::EffectSpawns spawns;
    engine::LogCapture log;
    EXPECT_EQ(Effects::Play(Vector3(), "Fireworks"), nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"There is no effect \"Fireworks\" in the pool \"particles\""});
    EXPECT_TRUE(spawns.played.empty());
    EXPECT_TRUE(pool()->Spawned().empty());
}

// Without a pool in the scene the effects come from their templates, and each goes back to be handed out again.
TEST_F(EffectsTest, TheShippedEffectsPlayFromAPoolMadeOnDemand) {
    ASSERT_EQ(SpawnPool::Find(Effects::PoolName), nullptr);
    testsupport::EffectSpawns spawns;
    engine::LogCapture log;
    for (const char* name : {"Puff", "castSuccess", "Confetti", "DustSmall"}) {
        engine::Transform* effect = Effects::Play(Vector3(2, 0, 1), name);
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_FALSE(effect->Owner().GetComponentsInChildren<ParticleSystem>(true).empty()) << name;
        for (const ParticleSystem* system : effect->Owner().GetComponentsInChildren<ParticleSystem>(true))
            EXPECT_TRUE(system->IsPlaying()) << name;
    }
    // The test has not called pool(), so a pool found here was made by Play.
    SpawnPool* made = SpawnPool::Find(Effects::PoolName);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(spawns.played.size(), 4u);
    EXPECT_EQ(spawns.played[2].name, "Confetti");
    EXPECT_EQ(spawns.played[2].position, Vector3(2, 0, 1));

    Object* first = made->Spawned().front().Get();
    runtime.Step(0.25f);
    EXPECT_GT(first->GetComponent<ParticleSystem>()->ParticleCount(), 0) << "the puff is under way";
    // With the quarter second above this makes 4.25 seconds, past the least stay of 4, and all
    // four effects must be back by then.
    for (int i = 0; i < 4; ++i)
        runtime.Step(1.0f);
    EXPECT_TRUE(made->Spawned().empty());
    // Comparing the components proves the reuse: a new copy would have a ParticleSystem of its
    // own.
    EXPECT_EQ(Effects::Play(Vector3(), "Puff")->Owner().GetComponent<ParticleSystem>(),
              first->GetComponent<ParticleSystem>())
        << "the same puff, handed out again";
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

}  // namespace
