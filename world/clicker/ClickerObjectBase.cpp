/*
 * Plays a named effect at a point; the entity overload only works out that point and does nothing
 * for a null entity.
 */
#include "world/clicker/ClickerObjectBase.h"

#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "visuals/Effects.h"

void ClickerObjectBase::PlayPuff(engine::Vector3 position, const std::string& effect) {
    Effects::Play(position, effect);
}

void ClickerObjectBase::PlayPuff(EntityBase* entity, const std::string& effect) {
    if (!entity) return;
    engine::Vector3 position = entity->ViewObjectWorldPosition();
    // With a map height of 3 the effect plays 1.5 above the view.
    if (const auto* map = entity->GetData<ComponentMapObjectData>()) position.y += map->MapSize().y * 0.5f;
    PlayPuff(position, effect);
}
