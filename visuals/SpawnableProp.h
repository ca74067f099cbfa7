#pragma once

#include "engine/anim/Spawnable.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"

namespace engine {
class SpawnPool;
class Transform;
}  // namespace engine

// The base of display objects handed out by a pool: it remembers the pool and goes back there, or is destroyed
// when it never came from one.
class SpawnableProp : public engine::Behaviour, public engine::Spawnable {
public:
    // The pool that handed the object out; none when it was made otherwise.
    engine::Ref<engine::SpawnPool> Pool;
    // Taken when the object is created.
    engine::Transform* transform = nullptr;
    // Raised once by the next Despawn, which then drops every handler.
    Callback<void()> OnDespawn;

    // Back to the pool, or destroyed without one.
    virtual void Despawn();
    void OnSpawned(engine::SpawnPool& pool) override;
    void OnDespawned(engine::SpawnPool& pool) override;

    static void Describe(engine::ClassBuilder<SpawnableProp>&) {}

protected:
    void Awake() override;
};
