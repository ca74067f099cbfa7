/*
 * Rewrites the stage's target list with entities from the current player's town. Begin hands the
 * list to GetTargets, which clears it, fills it from Data as Type says and then orders it. The
 * chosen entities get their views and colliders, the camera restrictions are updated and the stage
 * completes.
 */
#include "scripting/stages/TutorialActionSetTarget.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "foundation/EntityDatabase.h"
#include "player/Player.h"
#include "world/GameCamera.h"
#include "world/MapObject.h"

REGISTER_CLASS(TutorialActionSetTarget, TutorialAction)

void TutorialActionSetTarget::Describe(engine::ClassBuilder<TutorialActionSetTarget>& c) {
    c.Constant("Name", "Targets/EntitySelect")
        .Field("Type", &TutorialActionSetTarget::Type)
        .Field("Data", &TutorialActionSetTarget::Data)
        .Field("Order", &TutorialActionSetTarget::Order)
        .Field("AutoUpdate", &TutorialActionSetTarget::AutoUpdate)
        .Field("OnePerEntry", &TutorialActionSetTarget::OnePerEntry);
}

void TutorialActionSetTarget::GetTargets(EntityList& list, SortType type, OrderType order, bool onePerEntry,
                                         const std::vector<uint16_t>& data) {
    GetTargets(list, type, onePerEntry, data);
    SortTargets(list, order);
}

void TutorialActionSetTarget::GetTargets(EntityList& list, SortType type, bool onePerEntry,
                                         const std::vector<uint16_t>& data) {
    // Cleared before the town is checked, so without a player or a town the list ends up empty
    // instead of keeping its old targets.
    list.clear();
    Player* player = Player::Current();
    EntitiesController* town = player ? player->Entities.Get() : nullptr;
    EntityDatabase* definitions = EntityDatabase::instance();
    if (!town) return;
    for (uint16_t entry : data) {
        // Type decides what an entry means: an entity's ID here, the key of a definition below.
        // Any other type adds nothing.
        if (type == SortType::ByID) {
            if (EntityBase* entity = town->GetEntityByID(entry)) list.emplace_back(entity);
            continue;
        }
        if (type != SortType::ByEntity || !definitions) continue;
        const EntityData* definition = (*definitions)[entry];
        // If GetEntities finds three entities for definition 5, the entry 5 adds one of that
        // definition with onePerEntry and three without. Entries are not compared with each other,
        // so a repeated one adds its entities again.
        if (onePerEntry) {
            if (EntityBase* entity = town->GetEntity(definition)) list.emplace_back(entity);
            continue;
        }
        for (const engine::Ref<EntityBase>& entity : town->GetEntities(definition))
            list.push_back(entity);
    }
}

void TutorialActionSetTarget::SortTargets(EntityList& list, OrderType order) {
    // Any other order leaves the list as it was filled, following the entries of Data.
    if (order == OrderType::Reversed) std::reverse(list.begin(), list.end());
}

void TutorialActionSetTarget::Begin() {
    if (EntityList* targets = Targets()) {
        GetTargets(*targets, Type, Order, OnePerEntry, Data);
        // Chosen to be pointed at and tapped: they are to be seen and to take taps.
        for (const engine::Ref<EntityBase>& entity : *targets) {
            // An entity whose view can't be made stays in the list but asks for no colliders.
            if (!entity || !entity->ViewObjectCreate()) continue;
            auto* map = entity->GetData<ComponentMapObjectData>();
            if (MapObject* object = map ? map->mapObject.Get() : nullptr) object->RequestColliders();
        }
    }
    // Runs after the list has changed, and also when the stage has no list.
    GameCamera::UpdateRestrictions();
    Complete();
}
