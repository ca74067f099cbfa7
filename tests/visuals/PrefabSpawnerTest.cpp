/*
 * Checks when and where PrefabSpawner makes its instance, and what becomes of it when the spawner
 * is switched off. Each test gets an inactive spawner from the fixture, adjusts its options and
 * activates it, which spawns at once or after the delay. A pooled instance returns to the shared
 * SpawnPool on disable and is taken again on enable, while a plain copy stays as the spawner's
 * child. The spawner's instance reference is what the tests follow throughout.
 */
#include <gtest/gtest.h>

#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "visuals/PrefabSpawner.h"

using namespace engine;

namespace {

// Spawners of a turned template inside a moved parent, stepped frame by frame.
class PrefabSpawnerTest : public ::testing::Test {
protected:
    // The turn, the scale of 3 and the shifted parent make mistakes visible: a copied scale or a
    // position taken as world space would fail ExpectPlaced.
    PrefabSpawnerTest() {
        templ->SetActive(false);
        templ->GetTransform().SetLocalEulerAngles({0, 0, 40});
        templ->GetTransform().SetLocalScale({3, 3, 3});
        scene->GetTransform().SetLocalPosition({10, 0, 0});
    }

    PrefabSpawner* Spawner(bool pooled, float delay = 0.0f) {
        Object* object = Object::Create("Spawner", scene);
        // Enabling starts the spawn, so the object stays off until the fields below and the test's
        // own options are set.
        object->SetActive(false);
        auto* spawner = object->AddComponent<PrefabSpawner>();
        spawner->Prefab = templ;
        spawner->Position = {1, 2, 0};
        spawner->DespawnOnDisable = pooled;
        spawner->SpawnDelay = delay;
        return spawner;
    }
    void Frames(int count, float delta = 0.1f) {
        for (int i = 0; i < count; ++i)
            runtime.Step(delta);
    }
    static void ExpectPlaced(const PrefabSpawner& spawner, const Quaternion& rotation) {
        Object* made = spawner.instance.Get();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Parent(), &spawner.Owner());
        EXPECT_TRUE(made->ActiveInHierarchy());
        EXPECT_EQ(made->GetTransform().LocalPosition(), Vector3(1, 2, 0));
        EXPECT_EQ(made->GetTransform().LocalScale(), Vector3::One());
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped. The bound allows about half a degree; missing the template's 40 degrees would
        // give 1 - cos(20°) = 0.06 and fail.
        EXPECT_LT(1.0f - std::abs(Quaternion::Dot(made->GetTransform().LocalRotation(), rotation)), 1e-5f);
    }

    Runtime runtime;
    LogCapture log;
    Object* templ = Object::Create("Lantern");
    Object* scene = Object::Create("Scene");
};

TEST_F(PrefabSpawnerTest, APooledInstanceGoesBackOnDisableAndANewOneComesAtTheNextEnable) {
    PrefabSpawner* spawner = Spawner(true);
    spawner->Owner().SetActive(true);
    ExpectPlaced(*spawner, templ->GetTransform().LocalRotation());
    SpawnPool* pool = SpawnPool::Find(PrefabSpawner::kPoolName);
    ASSERT_NE(pool, nullptr) << "made at run time";
    Object* first = spawner->instance.Get();
    EXPECT_TRUE(pool->IsSpawned(*first));
    EXPECT_EQ(pool->IdleCount("Lantern"), 0) << "nothing preloaded";

    // A direct call while an instance exists must not make a second one.
    spawner->Spawn();
    EXPECT_EQ(spawner->instance.Get(), first) << "one instance while it exists";

    spawner->Owner().SetActive(false);
    EXPECT_EQ(spawner->instance.Get(), nullptr);
    EXPECT_FALSE(pool->IsSpawned(*first));
    EXPECT_EQ(pool->IdleCount("Lantern"), 1);
    // The returned copy moves under the pool, so it no longer depends on the spawner's object.
    EXPECT_EQ(first->Parent(), &pool->Owner());

    spawner->Owner().SetActive(true);
    ExpectPlaced(*spawner, templ->GetTransform().LocalRotation());
    EXPECT_TRUE(pool->IsSpawned(*spawner->instance));
    // The count drops from 1 to 0 because the waiting copy is taken out again.
    EXPECT_EQ(pool->IdleCount("Lantern"), 0);
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(PrefabSpawnerTest, APlainCopyStaysWithTheSpawnerAndShowsAgainWithIt) {
    PrefabSpawner* spawner = Spawner(false);
    spawner->KeepPrefabRotation = false;
    spawner->Owner().SetActive(true);
    ExpectPlaced(*spawner, Quaternion::Identity());
    Object* copy = spawner->instance.Get();
    // The copy carries the template's name with nothing added.
    EXPECT_EQ(copy->Name(), "Lantern");
    spawner->Owner().SetActive(false);
    EXPECT_EQ(spawner->instance.Get(), copy);
    spawner->Owner().SetActive(true);
    EXPECT_EQ(spawner->instance.Get(), copy);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    // One child after the second enable means the existing copy was kept and no other was made
    // beside it.
    EXPECT_EQ(spawner->Owner().ChildCount(), 1u);
}

TEST_F(PrefabSpawnerTest, TheDelayStartsAnewAtEveryEnableAndADisabledSpawnerMakesNothing) {
    PrefabSpawner* spawner = Spawner(true, 0.5f);
    spawner->Owner().SetActive(true);
    // 3 × 0.1 = 0.3 s of the 0.5 s delay.
    Frames(3);
    EXPECT_EQ(spawner->instance.Get(), nullptr);
    spawner->Owner().SetActive(false);
    // Another 0.5 s passes the time the first spawn was due, so a wait that survived the disable
    // would show here.
    Frames(5);
    EXPECT_EQ(spawner->instance.Get(), nullptr) << "the pending spawn was dropped";
    spawner->Owner().SetActive(true);
    // 0.4 s into the new delay. Had it resumed from the earlier 0.3 s, the instance would already
    // be there.
    Frames(4);
    EXPECT_EQ(spawner->instance.Get(), nullptr) << "the delay began again";
    // Two frames reach 0.6 s, which avoids a check right on the 0.5 s limit, where rounding in the
    // summed steps could decide.
    Frames(2);
    ExpectPlaced(*spawner, templ->GetTransform().LocalRotation());
}

TEST_F(PrefabSpawnerTest, ThePopStartsSmallAndEndsAtScaleOne) {
    PrefabSpawner* spawner = Spawner(false);
    spawner->PopAnimation = true;
    spawner->Owner().SetActive(true);
    ASSERT_NE(spawner->instance.Get(), nullptr);
    Transform& placed = spawner->instance->GetTransform();
    // The first stage is applied in the same call that spawns, before any frame runs.
    EXPECT_NEAR(placed.LocalScale().x, 0.2f, 1e-5f);
    EXPECT_NEAR(placed.LocalScale().y, 0.2f, 1e-5f);
    // 0.5 s, longer than the 0.3 s the standard pop lasts.
    Frames(5);
    EXPECT_NEAR(placed.LocalScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(placed.LocalScale().y, 1.0f, 1e-5f);
    EXPECT_NEAR(placed.LocalScale().z, 1.0f, 1e-5f);
}

}  // namespace
