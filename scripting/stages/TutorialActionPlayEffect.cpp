/*
 * Spawns an effect from a named pool, starts it and books its return. Begin asks Point for a
 * place, passes it to Play and completes without waiting for the effect to finish. When there is
 * no place, nothing is spawned and the stage still completes.
 */
#include "scripting/stages/TutorialActionPlayEffect.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "visuals/Effects.h"

REGISTER_CLASS(TutorialActionPlayEffect, TutorialAction)

void TutorialActionPlayEffect::Describe(engine::ClassBuilder<TutorialActionPlayEffect>& c) {
    c.Constant("Name", "Visual/PlayEffect")
        .Field("EffectName", &TutorialActionPlayEffect::EffectName)
        .Field("PoolName", &TutorialActionPlayEffect::PoolName)
        .Field("atTarget", &TutorialActionPlayEffect::atTarget)
        .Field("position", &TutorialActionPlayEffect::position);
}

std::string TutorialActionPlayEffect::Autoname() {
    return "PlayEffect: " + EffectName + (atTarget ? " at target" : " at position");
}

void TutorialActionPlayEffect::Begin() {
    if (std::optional<engine::Vector3> point = Point()) Play(*point);
    Complete();
}

// Entities go before UI targets, which count only when there are no entities. Only the front of
// the chosen list is looked at: if that reference is empty there is no point, whatever follows it.
std::optional<engine::Vector3> TutorialActionPlayEffect::Point() {
    if (!atTarget) return position;
    EntityList* entities = Targets();
    ObjectList* objects = UITargets();
    const bool noEntities = !entities || entities->empty();
    if (noEntities && (!objects || objects->empty())) return std::nullopt;
    if (noEntities) {
        engine::Object* first = objects->front().Get();
        return first ? std::optional(first->GetTransform().Position()) : std::nullopt;
    }
    EntityBase* entity = entities->front().Get();
    if (!entity) return std::nullopt;
    // The view's position is the starting point. An entity with map data is raised from there: a
    // MapSize().y of 4 adds 0.5 * 4 = 2 upwards.
    engine::Vector3 point = entity->ViewObjectWorldPosition();
    // Over the middle of the building rather than at its foot.
    if (auto* map = entity->GetData<ComponentMapObjectData>())
        point += engine::Vector3::Up() * (0.5f * map->MapSize().y);
    return point;
}

void TutorialActionPlayEffect::Play(engine::Vector3 point) {
    engine::SpawnPool& pool = engine::SpawnPool::FindOrCreate(PoolName);
    // The pool learns an effect it does not list yet from the shipped templates, as the named effects do.
    engine::Object* effect = pool.SpawnListed(EffectName, std::string(Effects::TemplateFolder) + EffectName, point);
    if (!effect) {
        engine::Log::Error("There is no effect \"" + EffectName + "\" in the pool \"" + PoolName + "\"", this);
        return;
    }
    effect->GetTransform().SetPosition(point);
    // An effect can be made of several particle systems, so each one found is started.
    for (engine::ParticleSystem* system : effect->GetComponentsInChildren<engine::ParticleSystem>(true))
        system->Play(false);
    // Called straight away but with kStay as the delay, so the effect remains to be seen after the
    // stage has completed.
    pool.Despawn(*effect, kStay);
}
