/*
 * Checks how a spawned prop leaves the scene: a pooled one returns to its pool and can be handed
 * out again, one without a pool is destroyed at the end of the frame. Either way its despawn
 * handlers run once and are dropped, so each use of a reused prop has to subscribe anew. A last
 * test covers the lower limit of the random animator's interval.
 */
#include <gtest/gtest.h>

#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "visuals/RandomAnimator.h"
#include "visuals/SpawnableProp.h"

namespace {

class SpawnablePropTest : public ::testing::Test {
protected:
    // A pool "props" with the template "Prop", which carries a SpawnableProp.
    SpawnablePropTest() {
        engine::Object* holder = engine::Object::Create("Templates");
        // Keeps the template inactive through its parent, so it serves only as a model for copies.
        holder->SetActive(false);
        engine::Object* templ = engine::Object::Create("Prop", holder);
        templ->AddComponent<SpawnableProp>();
        pool = engine::SpawnPool::Create("props");
        pool->AddTemplate(*templ, 0);
    }

    // Declared as a member, the runtime exists before the constructor body creates the first
    // object.
    engine::Runtime runtime;
    engine::SpawnPool* pool = nullptr;
};

TEST_F(SpawnablePropTest, AnObjectFromNoPoolIsDestroyedAndItsDespawnHandlersRunOnce) {
    engine::Object* prop = engine::Object::Create("Prop");
    auto* spawnable = prop->AddComponent<SpawnableProp>();
    EXPECT_EQ(spawnable->transform, &prop->GetTransform());
    int calls = 0;
    spawnable->OnDespawn.Subscribe([&] { ++calls; });
    // Turns null when the object is destroyed, which the raw pointer could not show.
    engine::Ref<engine::Object> handle(prop);

    spawnable->Despawn();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(spawnable->OnDespawn.IsAbsent()) << "the handlers are dropped";
    runtime.Step(0.02f);
    EXPECT_FALSE(handle) << "destroyed at the end of the frame";
}

TEST_F(SpawnablePropTest, APooledObjectGoesBackToThePoolThatHandedItOut) {
    engine::Object* out = pool->Spawn("Prop");
    ASSERT_TRUE(out);
    auto* spawnable = out->GetComponent<SpawnableProp>();
    EXPECT_EQ(spawnable->Pool.Get(), pool);
    int calls = 0;
    spawnable->OnDespawn.Subscribe([&] { ++calls; });

    spawnable->Despawn();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(pool->IsSpawned(*out));
    EXPECT_FALSE(out->ActiveSelf());
    EXPECT_EQ(out->Parent(), &pool->Owner());
    EXPECT_EQ(pool->IdleCount("Prop"), 1);
    EXPECT_EQ(pool->Spawn("Prop"), out) << "reused, not destroyed";
}

TEST_F(SpawnablePropTest, APropHandedOutAgainTakesItsPoolAnew) {
    engine::Object* out = pool->Spawn("Prop");
    ASSERT_TRUE(out);
    auto* spawnable = out->GetComponent<SpawnableProp>();
    spawnable->Despawn();
    // Cleared by hand, so that the pool found after the second spawn must have been set by that
    // spawn and not left over from the first.
    spawnable->Pool = nullptr;
    int calls = 0;
    // Subscribed only now, because the first Despawn dropped whatever handlers there were.
    spawnable->OnDespawn.Subscribe([&] { ++calls; });

    ASSERT_EQ(pool->Spawn("Prop"), out);
    EXPECT_EQ(spawnable->Pool.Get(), pool) << "set at this handing out too";
    runtime.Step(0.02f);
    spawnable->Despawn();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(pool->IsSpawned(*out)) << "back in the pool rather than destroyed";
    runtime.Step(0.02f);
    EXPECT_EQ(pool->IdleCount("Prop"), 1);
}

TEST_F(SpawnablePropTest, AHandlerThatDespawnsAgainRunsOnceAndTheObjectGoesBackOnce) {
    engine::Object* out = pool->Spawn("Prop");
    ASSERT_TRUE(out);
    auto* spawnable = out->GetComponent<SpawnableProp>();
    int calls = 0;
    // The handler calls back into the Despawn that is running it. The inner call must neither run
    // the handler again, which would recurse without end, nor hand the object in twice, which
    // would make the idle count 2.
    spawnable->OnDespawn.Subscribe([&] {
        ++calls;
        spawnable->Despawn();
    });

    spawnable->Despawn();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(spawnable->OnDespawn.IsAbsent());
    EXPECT_FALSE(pool->IsSpawned(*out));
    EXPECT_EQ(pool->IdleCount("Prop"), 1) << "taken back once, not twice";
}

TEST_F(SpawnablePropTest, TheRandomAnimatorsIntervalNeverDropsBelowTwoSeconds) {
    RandomAnimator& animator = *engine::Object::Create("Sleeper")->AddComponent<RandomAnimator>();
    EXPECT_FLOAT_EQ(animator.TriggerInterval(), 2.0f);
    // Values below 2, negative ones included, are raised to 2, and the limit itself passes
    // unchanged: 0.5 and -1 become 2, while 3.5 stays.
    for (const auto& [given, kept] : {std::pair{0.5f, 2.0f}, {-1.0f, 2.0f}, {2.0f, 2.0f}, {3.5f, 3.5f}}) {
        animator.TriggerInterval(given);
        EXPECT_FLOAT_EQ(animator.TriggerInterval(), kept) << given;
    }
}

}  // namespace
