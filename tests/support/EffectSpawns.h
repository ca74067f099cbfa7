#pragma once

#include <string>
#include <vector>

#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "visuals/Effects.h"

namespace testsupport {

// The named effects handed out by the pool "particles" while it lives, oldest first: each effect's template
// name and where it was placed, as the pool's spawned notification tells them.
class EffectSpawns {
public:
    struct Played {
        engine::Vector3 position;
        std::string name;
    };

    EffectSpawns() {
        handle_ = engine::SpawnPool::AnySpawned().Add(
            [this](engine::SpawnPool& pool, engine::Object& effect, const std::string& name) {
                if (pool.PoolName() == Effects::PoolName) played.push_back({effect.GetTransform().Position(), name});
            });
    }
    ~EffectSpawns() { engine::SpawnPool::AnySpawned().Remove(handle_); }
    EffectSpawns(const EffectSpawns&) = delete;
    EffectSpawns& operator=(const EffectSpawns&) = delete;

    std::vector<Played> played;

private:
    int handle_ = 0;
};

}  // namespace testsupport
