#include "visuals/SpawnableProp.h"

#include <utility>

#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"

REGISTER_CLASS(SpawnableProp, engine::Behaviour)

void SpawnableProp::Awake() {
    transform = &GetTransform();
}

void SpawnableProp::Despawn() {
    engine::SpawnPool* pool = Pool.Get();
    const bool wasOut = pool && pool->IsSpawned(Owner());
    if (OnDespawn) {
        // The handlers leave before they run: one that despawns the object again (a flight's last landing often
        // does) would otherwise raise them all over again without end.
        Callback<void()> handlers = std::move(OnDespawn);
        OnDespawn.Clear();
        Extensions::Execute(handlers);
        // A handler may already have sent the object back; a pool that went meanwhile leaves it to be destroyed.
        pool = Pool.Get();
        if (wasOut && pool && !pool->IsSpawned(Owner())) return;
    }
    if (pool) {
        pool->Despawn(Owner());
        return;
    }
    engine::Destroy(&Owner());
}

void SpawnableProp::OnSpawned(engine::SpawnPool& pool) {
    Pool = &pool;
}

void SpawnableProp::OnDespawned(engine::SpawnPool&) {}
