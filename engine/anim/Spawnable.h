#pragma once

namespace engine {

class SpawnPool;

// Implemented by behaviours that want to know when a pool hands out their object or takes it back. A pool calls it
// on every behaviour of the instance and its descendants that implements it, inactive ones included.
class Spawnable {
public:
    virtual ~Spawnable() = default;
    // After the instance was placed and activated.
    virtual void OnSpawned(SpawnPool& /*pool*/) {}
    // Before the instance is deactivated and put back under the pool.
    virtual void OnDespawned(SpawnPool& /*pool*/) {}
};

}  // namespace engine
