#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {
class Object;
}  // namespace engine

// Makes one instance of its template as its own child when enabled, optionally after a delay, from the pool
// "PrefabSpawner" and with the standard pop.
class PrefabSpawner : public engine::Behaviour {
public:
    // The run-time pool that pooled instances come from and go back to.
    static constexpr const char* kPoolName = "PrefabSpawner";

    engine::Ref<engine::Object> Prefab;
    // The instance's local position.
    engine::Vector3 Position;
    // The instance takes the template's local rotation, else none.
    bool KeepPrefabRotation = true;
    // Instances come from the pool and go back when the spawner is disabled; else a plain copy that stays.
    bool DespawnOnDisable = false;
    // Seconds before the instance is made.
    float SpawnDelay = 0.0f;
    bool PopAnimation = false;
    engine::Ref<engine::Object> instance;

    PrefabSpawner() = default;
    // A copied spawner makes its own instance.
    PrefabSpawner(const PrefabSpawner& other);

    // Nothing while the instance made before still exists.
    virtual void Spawn();

    static void Describe(engine::ClassBuilder<PrefabSpawner>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Object* Take(engine::Object& templ);
};
