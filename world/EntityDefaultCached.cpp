#include "world/EntityDefaultCached.h"

#include "engine/anim/SpawnPool.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/EntityData.h"
#include "gui/Bubbles.h"
#include "world/EntityView.h"

REGISTER_CLASS(EntityDefaultCached, EntityDefault)

engine::Object* EntityDefaultCached::ViewObjectInstantiate(EntityData* definition) {
    engine::Object* templ = definition ? definition->prefab.Get() : nullptr;
    if (!templ) return nullptr;
    engine::SpawnPool* pool = &engine::SpawnPool::FindOrCreate(PoolName);
    if (!pool->HasTemplate(templ->Name())) pool->AddTemplate(*templ, 1);
    return pool->Spawn(*templ, engine::Vector3{}, engine::Quaternion{});
}

void EntityDefaultCached::ViewObjectDestructor() {
    engine::Object* view = ViewGameObject();
    if (!view) return;
    // A view that goes back to the pool belongs to nobody, and none of its bubbles may show on its next entity.
    if (EntityView* part = ViewObject.Get()) part->Entity = nullptr;
    if (!view->IsDestroying()) Bubbles::HideAll(view, false);
    engine::SpawnPool* pool = engine::SpawnPool::Find(PoolName);
    // A view whose tree is being taken down (the scene goes) goes with it; so does one the pool did not give.
    if (pool && pool->IsSpawned(*view) && !view->IsDestroying() && !pool->Owner().IsDestroying()) {
        pool->Despawn(*view);
    } else {
        EntityBase::ViewObjectDestructor();
    }
}
