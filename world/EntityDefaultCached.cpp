#include "world/EntityDefaultCached.h"

#include "engine/anim/SpawnPool.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/EntityData.h"

REGISTER_CLASS(EntityDefaultCached, EntityBase)

engine::Object* EntityDefaultCached::ViewObjectInstantiate(EntityData* definition) {
    engine::Object* templ = definition ? definition->prefab.Get() : nullptr;
    if (!templ) return nullptr;
    engine::SpawnPool* pool = engine::SpawnPool::Find(PoolName);
    if (!pool) pool = engine::SpawnPool::Create(PoolName);
    if (!pool->HasTemplate(templ->Name())) pool->AddTemplate(*templ, 1);
    return pool->Spawn(*templ);
}

void EntityDefaultCached::ViewObjectDestructor() {
    engine::Object* view = ViewGameObject();
    if (!view) return;
    engine::SpawnPool* pool = engine::SpawnPool::Find(PoolName);
    // A view whose tree is being taken down (the scene goes) goes with it; so does one the pool did not give.
    if (pool && pool->IsSpawned(*view) && !view->IsDestroying() && !pool->Owner().IsDestroying()) {
        pool->Despawn(*view);
    } else {
        EntityBase::ViewObjectDestructor();
    }
}
