/*
 * Spawns a pooled effect from two sources in one update: a click, at the pointer, and a timer, at
 * the object's own position. Both go through Burst, and clicks do not reset the timer.
 */
#include "app/DemoBurst.h"

#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"

REGISTER_CLASS(DemoBurst, engine::Behaviour)

void DemoBurst::Describe(engine::ClassBuilder<DemoBurst>& c) {
    c.Field("pool", &DemoBurst::pool_)
        .Field("effect", &DemoBurst::effect_)
        .Field("lifetime", &DemoBurst::lifetime_)
        .Field("interval", &DemoBurst::interval_);
}

void DemoBurst::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        if (engine::Camera* camera = engine::Camera::Main()) {
            engine::Vector3 at = camera->ScreenToWorldPoint(engine::Input::MousePosition());
            at.z = 0.0f;
            Burst(at);
        }
    }
    wait_ += Owner().GetRuntime().Time().Delta();
    // An interval of zero or less turns the timer off, while clicks above still work.
    if (interval_ <= 0.0f || wait_ < interval_) return;
    wait_ = 0.0f;
    Burst(GetTransform().Position());
}

void DemoBurst::Burst(engine::Vector3 at) {
    engine::SpawnPool* pool = engine::SpawnPool::Find(pool_);
    if (!pool || !effect_) return;
    // Despawn gets the lifetime right at the spawn, so running effects need no tracking here.
    if (engine::Object* effect = pool->Spawn(*effect_, at)) pool->Despawn(*effect, lifetime_);
}
