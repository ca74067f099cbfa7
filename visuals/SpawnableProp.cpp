#include "visuals/SpawnableProp.h"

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
    if (OnDespawn) {
        Extensions::Execute(OnDespawn);
        OnDespawn.Clear();
    }
    if (engine::SpawnPool* pool = Pool.Get()) {
        pool->Despawn(Owner());
        return;
    }
    engine::Destroy(&Owner());
}

void SpawnableProp::OnSpawned(engine::SpawnPool& pool) {
    Pool = &pool;
}

void SpawnableProp::OnDespawned(engine::SpawnPool&) {}
