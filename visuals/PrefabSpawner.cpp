/*
 * Puts one instance of a template under the spawner and keeps a handle to it, which blocks a
 * second one while it exists. OnEnable leads to Spawn at once or after the delay, Spawn gets the
 * object from Take, and OnDisable hands a pooled instance back. DespawnOnDisable decides both
 * ends: whether Take uses the pool and whether OnDisable returns the instance.
 */
#include "visuals/PrefabSpawner.h"

#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/ExtensionsRoutines.h"
#include "visuals/PopOnEnable.h"

REGISTER_CLASS(PrefabSpawner, engine::Behaviour)

void PrefabSpawner::Describe(engine::ClassBuilder<PrefabSpawner>& c) {
    c.Field("Prefab", &PrefabSpawner::Prefab)
        .Field("Position", &PrefabSpawner::Position)
        .Field("KeepPrefabRotation", &PrefabSpawner::KeepPrefabRotation)
        .Field("DespawnOnDisable", &PrefabSpawner::DespawnOnDisable)
        .Field("SpawnDelay", &PrefabSpawner::SpawnDelay)
        .Field("PopAnimation", &PrefabSpawner::PopAnimation);
}

// Leaves out the instance handle: with it copied, Spawn would find an instance and make none for
// the copy.
PrefabSpawner::PrefabSpawner(const PrefabSpawner& other)
    : engine::Behaviour(other),
      Prefab(other.Prefab),
      Position(other.Position),
      KeepPrefabRotation(other.KeepPrefabRotation),
      DespawnOnDisable(other.DespawnOnDisable),
      SpawnDelay(other.SpawnDelay),
      PopAnimation(other.PopAnimation) {}

void PrefabSpawner::OnEnable() {
    if (SpawnDelay > 0.0f) {
        ExtensionsRoutines::CallTimeout(
            engine::Ref<engine::Behaviour>(this), [this] { Spawn(); }, SpawnDelay);
    } else {
        Spawn();
    }
}

void PrefabSpawner::OnDisable() {
    StopAllRoutines();
    // An instance that is not despawned keeps its handle, so enabling the spawner again adds no
    // second one.
    if (!DespawnOnDisable || !instance) return;
    engine::SpawnPool* pool = engine::SpawnPool::Find(kPoolName);
    // An instance going down with the spawner cannot be moved back; the pool drops it by itself.
    if (!pool || instance->IsDestroying()) return;
    pool->Despawn(*instance);
    // Cleared so that the next enable spawns again.
    instance = nullptr;
}

void PrefabSpawner::Spawn() {
    if (instance || !Prefab) return;
    engine::Object* made = Take(*Prefab);
    if (!made) return;
    engine::Transform& placed = made->GetTransform();
    made->SetParent(&Owner(), true);
    // Placed after the parenting, so these values are relative to the spawner; the template's own
    // scale is not kept.
    placed.SetLocalPosition(Position);
    placed.SetLocalScale(engine::Vector3::One());
    placed.SetLocalRotation(KeepPrefabRotation ? Prefab->GetTransform().LocalRotation()
                                               : engine::Quaternion::Identity());
    // Shown before the pop, so that the pop finds the billboard of an instance that was made inactive.
    made->SetActive(true);
    // Comes after the scale was set to one, because the pop sets its small first size at once and
    // a later reset would overwrite it.
    if (PopAnimation) PopOnEnable::DoScaling(&placed);
    instance = made;
}

engine::Object* PrefabSpawner::Take(engine::Object& templ) {
    if (!DespawnOnDisable) return engine::Object::Instantiate(templ);
    engine::SpawnPool* pool = engine::SpawnPool::Find(kPoolName);
    if (!pool) pool = engine::SpawnPool::Create(kPoolName);
    // Templates are told apart by name here, so a second template with the same name is not added.
    if (!pool->HasTemplate(templ.Name())) pool->AddTemplate(templ, 0);
    return pool->Spawn(templ, engine::Vector3::Zero(), engine::Quaternion::Identity());
}
