/*
 * Finds where in the player's own town an item can be had. The lookup makes two passes over the
 * town's entities: first those the hint marks point to, then, if the Entity kind is asked for,
 * those whose definition is listed as producing the item. Overloads taking an Item unwrap it to
 * its definition and join the same path. Without an item, a player or a town the result is an
 * empty list.
 */
#include "foundation/ExtensionsProducers.h"

#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "foundation/ItemData.h"
#include "foundation/ShowMeSettings.h"
#include "gui/Bubbles.h"
#include "player/Item.h"
#include "player/Player.h"

namespace {
// A null entity, or one without map object data, counts as not clickable, so callers can pass an
// unchecked pointer.
bool Clickable(const EntityBase* entity) {
    const auto* map = entity ? entity->GetData<ComponentMapObjectData>() : nullptr;
    return map && map->IsClickable;
}
// One common bit is enough: 59 (1+2+8+16+32) meets RandomSources (4+16) in 16, but has nothing in
// common with SpawnZone (4).
bool Shares(ExtensionsProducers::ProducerType a, ExtensionsProducers::ProducerType b) {
    return static_cast<int32_t>(a & b) != 0;
}
}  // namespace

std::vector<engine::Ref<EntityData>> ExtensionsProducers::GetProducerTypes(const ItemData* item) {
    EntityDatabase* database = EntityDatabase::instance();
    if (!item || !database) return {};
    std::shared_ptr<EntityDatabase::ProducerInfo> info = database->GetProducers(item->id);
    return info ? info->List : std::vector<engine::Ref<EntityData>>{};
}

std::vector<engine::Ref<EntityData>> ExtensionsProducers::GetProducerTypes(const Item& item) {
    return GetProducerTypes(item.Data());
}

std::vector<ExtensionsProducers::Producer> ExtensionsProducers::GetProducers(const ItemData* item, ProducerType kinds) {
    std::vector<Producer> found;
    ::Player* own = ::Player::Current();
    EntitiesController* town = own ? own->Entities.Get() : nullptr;
    if (!item || !town) return found;

    for (const ShowMeSettings::EntityMark& mark : ShowMeSettings::GetMarks(item)) {
        if (!Shares(mark.Mark, kinds)) continue;
        for (const engine::Ref<EntityBase>& entity : town->GetEntities(mark.Target())) {
            // The producer takes the mark's whole set of kinds, not just the part shared with
            // `kinds`, and its view may be null, which the second pass rules out.
            if (Clickable(entity.Get())) found.emplace_back(entity->ViewGameObject(), mark.Mark);
        }
    }
    if (!Shares(kinds, ProducerType::Entity)) return found;

    const std::vector<engine::Ref<EntityData>> producing = GetProducerTypes(item);
    if (producing.empty()) return found;
    // Definitions are matched by pointer identity, not by comparing ids.
    for (const engine::Ref<EntityBase>& entity : town->GetEntities([&producing](EntityBase* candidate) {
             for (const engine::Ref<EntityData>& definition : producing) {
                 if (definition.Get() == candidate->GetEntityData()) return true;
             }
             return false;
         })) {
        engine::Object* view = entity ? entity->ViewGameObject() : nullptr;
        if (view && Clickable(entity.Get())) found.emplace_back(view, ProducerType::Entity);
    }
    return found;
}

std::vector<ExtensionsProducers::Producer> ExtensionsProducers::GetProducers(const Item& item, ProducerType kinds) {
    return GetProducers(item.Data(), kinds);
}

EntityDatabase::NewsReport ExtensionsProducers::GetLevelupNews(const ::Player* player) {
    return EntityDatabase::GetNews(player ? player->level() : 0);
}

std::shared_ptr<engine::Sprite> ExtensionsProducers::GetSprite(Icons kind) {
    return Bubbles::GetSprite(kind);
}
