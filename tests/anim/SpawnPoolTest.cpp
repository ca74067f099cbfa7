/*
 * Checks the pool that hands out copies of a template and takes them back for reuse. The receivers
 * in the template's tree write a line into the shared notes when they are spawned or despawned,
 * and the tests compare those lines to pin the order of events. The fixture prepares an inactive
 * template with two receivers, the root "Coin" and its child "Shine", and a pool named "clickers".
 * Other cases cover finding pools by name, delayed returns, refused returns, watchers of all pools
 * and a spawn made from within a spawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/SpawnPool.h"
#include "engine/anim/Spawnable.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

// Lives outside the fixture so that the receivers can reach it, and therefore outlasts a test; the
// fixture clears it at the start.
std::vector<std::string> notes;

class Coin : public Behaviour, public Spawnable {
public:
    void OnSpawned(SpawnPool& pool) override {
        // The active state is noted too, to show that an instance is switched on before its
        // receivers are told.
        notes.push_back("spawned " + Owner().Name() + " from " + pool.PoolName() +
                        (Owner().ActiveInHierarchy() ? " active" : " inactive"));
    }
    void OnDespawned(SpawnPool&) override { notes.push_back("despawned " + Owner().Name()); }
};

class SpawnPoolTest : public ::testing::Test {
protected:
    SpawnPoolTest() {
        notes.clear();
        // The template stays inactive, yet its instances must come out active.
        templ->SetActive(false);
        templ->AddComponent<Coin>();
        Object::Create("Shine", templ)->AddComponent<Coin>();
    }
    Runtime runtime;
    // Created after the runtime and before the constructor body, which hangs the receivers on it.
    Object* templ = Object::Create("Coin");
    SpawnPool* pool = SpawnPool::Create("clickers");
};

TEST_F(SpawnPoolTest, HandsBackTheDespawnedObjectWithItsNotifications) {
    Object* parent = Object::Create("Area");
    Object* a = pool->Spawn(*templ, {1, 2, 3}, {}, parent);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Name(), "Coin");
    EXPECT_EQ(a->Parent(), parent);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->GetTransform().Position().y, 2.0f);
    EXPECT_EQ(notes,
              (std::vector<std::string>{"spawned Coin from clickers active", "spawned Shine from clickers active"}));

    notes.clear();
    EXPECT_TRUE(pool->Despawn(*a));
    EXPECT_EQ(notes, (std::vector<std::string>{"despawned Coin", "despawned Shine"}));
    EXPECT_FALSE(a->ActiveSelf());
    // A returned instance is switched off and parked under the pool's own object, away from the
    // parent it was spawned to.
    EXPECT_EQ(a->Parent(), &pool->Owner());

    // After the first spawn the template's name is enough. The idle instance is reused, and with
    // no parent given it stays under the pool's object.
    Object* b = pool->Spawn("Coin");
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->Parent(), &pool->Owner());
    EXPECT_EQ(SpawnPool::Find("clickers"), pool);
    EXPECT_EQ(SpawnPool::Find("Entities"), nullptr);
}

// A scene's pool wakes with its object; one asked for before that must be found, not doubled by a new one.
TEST_F(SpawnPoolTest, FindOrCreateTakesTheLivePoolThenAnAuthoredOneNotAwakeYetThenMakesOne) {
    EXPECT_EQ(&SpawnPool::FindOrCreate("clickers"), pool);

    Object* sleeping = Object::Create("particles");
    sleeping->SetActive(false);
    // No name is given to the pool itself; the name it is found by is that of its object.
    auto* authored = sleeping->AddComponent<SpawnPool>();
    // Find knows live pools only, so the sleeping one is reached through FindOrCreate alone.
    ASSERT_EQ(SpawnPool::Find("particles"), nullptr);
    EXPECT_EQ(&SpawnPool::FindOrCreate("particles"), authored);

    SpawnPool& made = SpawnPool::FindOrCreate("effects");
    EXPECT_EQ(made.PoolName(), "effects");
    EXPECT_EQ(SpawnPool::Find("effects"), &made);
    EXPECT_EQ(&SpawnPool::FindOrCreate("effects"), &made);
}

TEST_F(SpawnPoolTest, ASubPoolMadeAheadHoldsItsCount) {
    EXPECT_TRUE(pool->AddTemplate(*templ, 2));
    // A second call for the same template is refused and does not raise the count to 5.
    EXPECT_FALSE(pool->AddTemplate(*templ, 5));
    EXPECT_EQ(pool->IdleCount("Coin"), 2);
    EXPECT_EQ(pool->Owner().ChildCount(), 2u);
    // Making instances ahead tells no receiver.
    EXPECT_TRUE(notes.empty());
    // Of the two idle children the last one made is handed out first.
    Object* first = pool->Owner().Child(1);
    EXPECT_EQ(pool->Spawn("Coin"), first);
    EXPECT_EQ(pool->IdleCount("Coin"), 1);
    // -1 marks a name the pool does not know, as distinct from 0 for one with nothing idle.
    EXPECT_EQ(pool->IdleCount("Nothing"), -1);
}

TEST_F(SpawnPoolTest, ADelayedDespawnOfAnInstanceHandedOutAgainLeavesItOut) {
    Object* a = pool->Spawn(*templ);
    // Due at 1.0 s, but the instance goes back and out again at 0.5 s. The steps to 1.0 and 1.5 s
    // must leave it out, because the timer belonged to the earlier hand-out.
    pool->Despawn(*a, 1.0f);
    runtime.Step(0.5f);
    EXPECT_TRUE(pool->Despawn(*a));
    EXPECT_EQ(pool->Spawn(*templ), a);
    runtime.Step(0.5f);
    runtime.Step(0.5f);
    EXPECT_TRUE(pool->IsSpawned(*a));

    // A fresh delay counts from its own call: still out after 0.5 s, back after 1.0 s.
    pool->Despawn(*a, 1.0f);
    runtime.Step(0.5f);
    EXPECT_TRUE(pool->IsSpawned(*a));
    runtime.Step(0.5f);
    EXPECT_FALSE(pool->IsSpawned(*a));
}

TEST_F(SpawnPoolTest, ADoubleDespawnOrAnotherPoolsInstanceIsAnErrorLine) {
    SpawnPool* other = SpawnPool::Create("gui");
    Object* a = pool->Spawn(*templ);
    // Both pools copy the same template, so both instances are named "Coin" and the two error
    // lines read alike.
    Object* b = other->Spawn(*templ);
    LogCapture log;
    EXPECT_TRUE(pool->Despawn(*a));
    EXPECT_FALSE(pool->Despawn(*a));
    EXPECT_FALSE(pool->Despawn(*b));
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"Coin is not out of pool clickers", "Coin is not out of pool clickers"}));
    // The refused return leaves the other pool's instance out and active.
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_TRUE(other->IsSpawned(*b));
}

TEST_F(SpawnPoolTest, WatchersHearEveryHandOutAfterTheInstancesOwnNotifications) {
    // The list of watchers is shared by all pools and not tied to the fixture, so the handle has
    // to be removed before the test ends. The noted x of 3 shows that the position is set before
    // watchers are called.
    const int handle = SpawnPool::AnySpawned().Add([](SpawnPool& from, Object& instance, const std::string& name) {
        notes.push_back("watched " + name + " from " + from.PoolName() + " at " +
                        std::to_string(static_cast<int>(instance.GetTransform().Position().x)));
    });
    pool->Spawn(*templ, Vector3(3, 0, 0));
    ASSERT_TRUE(SpawnPool::AnySpawned().Remove(handle));
    pool->Spawn(*templ);
    EXPECT_EQ(notes,
              (std::vector<std::string>{"spawned Coin from clickers active", "spawned Shine from clickers active",
                                        "watched Coin from clickers at 3", "spawned Coin from clickers active",
                                        "spawned Shine from clickers active"}));
}

TEST_F(SpawnPoolTest, CameFromThisPoolOnlyForItsInstances) {
    SpawnPool* other = SpawnPool::Create("gui");
    Object* a = pool->Spawn(*templ);
    Object* b = other->Spawn(*templ);
    EXPECT_TRUE(pool->IsSpawned(*a));
    EXPECT_FALSE(pool->IsSpawned(*b));
    EXPECT_FALSE(pool->IsSpawned(*templ));
    EXPECT_EQ(pool->Spawned().size(), 1u);

    DestroyNow(a);
    EXPECT_TRUE(pool->Spawned().empty());
    // The reference turns false when its object is destroyed. The instance sits under the pool's
    // object, as no parent was given, and so goes with it.
    Ref<Object> out(b);
    DestroyNow(&other->Owner());
    EXPECT_FALSE(out);
    EXPECT_EQ(SpawnPool::Find("gui"), nullptr);
}

}  // namespace

namespace {
// On its spawn it hands out one more coin from the same pool, once.
class Splitter : public Behaviour, public Spawnable {
public:
    void OnSpawned(SpawnPool& pool) override {
        notes.push_back("split " + Owner().Name());
        if (Object* coin = coinTemplate.Get(); coin && !split_) {
            // Set before the nested spawn, so that a call coming back in here would find it set.
            split_ = true;
            pool.Spawn(*coin);
        }
    }
    // Refers to a template outside this object's own tree, so a spawned copy still reaches the
    // same one.
    Ref<Object> coinTemplate;

private:
    bool split_ = false;
};
}  // namespace

TEST_F(SpawnPoolTest, AReceiverThatSpawnsFromThePoolLeavesTheOtherReceiversNotified) {
    Object* splitter = Object::Create("Splitter");
    splitter->SetActive(false);
    // Added before the Coin, so it is told first and its nested spawn falls in the middle of the
    // outer round of notifications.
    splitter->AddComponent<Splitter>()->coinTemplate = Ref<Object>(templ);
    splitter->AddComponent<Coin>();
    ASSERT_TRUE(pool->Spawn(*splitter));
    // The nested coin is notified in full, then the outer round goes on to the Splitter's own
    // Coin.
    EXPECT_EQ(notes, (std::vector<std::string>{"split Splitter", "spawned Coin from clickers active",
                                               "spawned Shine from clickers active",
                                               "spawned Splitter from clickers active"}));
}
