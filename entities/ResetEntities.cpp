#include "entities/ResetEntities.h"

#include "engine/reflect/ClassRegistry.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "foundation/EntityData.h"
#include "player/Player.h"

REGISTER_CLASS(ResetEntities, engine::Behaviour)

void ResetEntities::Describe(engine::ClassBuilder<ResetEntities>& c) {
    c.Field("Entities", &ResetEntities::Entities);
}

void ResetEntities::Awake() {
    loadedToken_ = Player::OnLoaded.Subscribe([this](Player* player, bool) { OnLoaded(player); });
}

void ResetEntities::OnDestroy() {
    Player::OnLoaded.Unsubscribe(loadedToken_);
}

void ResetEntities::OnLoaded(Player* player) {
    EntitiesController* registry = player ? player->Entities.Get() : nullptr;
    if (!registry) return;
    for (const engine::Ref<EntityData>& definition : Entities) {
        for (const engine::Ref<EntityBase>& entity : registry->GetEntities(definition.Get())) {
            EntityBase* live = entity.Get();
            if (!live || !live->IsDefault()) continue;
            if (auto position = EntitiesController::GetDefaultPosition(live->ID())) live->ViewObjectPosition(*position);
        }
    }
}
