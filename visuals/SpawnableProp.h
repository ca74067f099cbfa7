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
// when it never came from one. Subclasses that override Awake call this one first, so `transform` is there.
class SpawnableProp : public engine::Behaviour, public engine::Spawnable {
public:
    // The pool that handed the object out; none when it was made otherwise. Set anew at every handing out.
    engine::Ref<engine::SpawnPool> Pool;
    // Taken when the object is created.
    engine::Transform* transform = nullptr;
    // Raised once by the next Despawn, which drops every handler before raising them.
    Callback<void()> OnDespawn;

    // Back to the pool (under the pool's own object), or destroyed without one.
    virtual void Despawn();
    // Called by the pool when it hands the object out.
    void OnSpawned(engine::SpawnPool& pool) override;
    // Called by the pool when it takes the object back; nothing here, for subclasses to react.
    void OnDespawned(engine::SpawnPool& pool) override;

    static void Describe(engine::ClassBuilder<SpawnableProp>&) {}

protected:
    void Awake() override;
};
