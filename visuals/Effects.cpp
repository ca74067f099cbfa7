#include "visuals/Effects.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"

engine::Transform* Effects::Play(engine::Vector3 position, const std::string& name) {
    engine::SpawnPool& pool = Pool();
    engine::Object* effect = Spawn(pool, position, name);
    if (!effect) return nullptr;
    // It stays out until its longest system has surely ended: the whole emission plus the longest life in it.
    float stay = ShortestStay;
    for (engine::ParticleSystem* system : effect->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        system->Play(false);
        stay = std::max(stay, system->Duration() + system->LargestStartLifetime());
    }
    pool.Despawn(*effect, stay);
    return &effect->GetTransform();
}

engine::SpawnPool& Effects::Pool() {
    return engine::SpawnPool::FindOrCreate(PoolName);
}

engine::Object* Effects::Spawn(engine::SpawnPool& pool, engine::Vector3 position, const std::string& name) {
    // Its sub-pool is made with its first hand-out, and later ones find it by name.
    if (engine::Object* effect = pool.SpawnListed(name, TemplateFolder + name, position)) return effect;
    engine::Log::Error("There is no effect \"" + name + "\" in the pool \"" + PoolName + "\"");
    return nullptr;
}
