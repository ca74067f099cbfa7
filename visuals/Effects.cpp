#include "visuals/Effects.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/SceneLoader.h"

engine::Transform* Effects::Play(engine::Vector3 position, const std::string& name) {
    engine::SpawnPool& pool = Pool();
    engine::Object* effect = Spawn(pool, position, name);
    if (!effect) return nullptr;
    for (engine::ParticleSystem* system : effect->GetComponentsInChildren<engine::ParticleSystem>(true))
        system->Play(false);
    pool.Despawn(*effect, Stay(*effect));
    return &effect->GetTransform();
}

float Effects::Stay(const engine::Object& effect) {
    float stay = ShortestStay;
    for (const engine::ParticleSystem* system : effect.GetComponentsInChildren<engine::ParticleSystem>(true))
        stay = std::max(stay, system->Duration() + system->LargestStartLifetime());
    return stay;
}

engine::SpawnPool& Effects::Pool() {
    if (engine::SpawnPool* pool = engine::SpawnPool::Find(PoolName)) return *pool;
    return *engine::SpawnPool::Create(PoolName);
}

engine::Object* Effects::Spawn(engine::SpawnPool& pool, engine::Vector3 position, const std::string& name) {
    if (pool.HasTemplate(name)) return pool.Spawn(name, position);
    // Its sub-pool is made with its first hand-out, and later ones find it by name.
    if (engine::Object* templ = engine::SceneLoader::Current().Template(TemplateFolder + name))
        return pool.Spawn(*templ, position);
    engine::Log::Error("There is no effect \"" + name + "\" in the pool \"" + PoolName + "\"");
    return nullptr;
}
