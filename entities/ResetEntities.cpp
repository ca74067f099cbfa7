/*
 * Listens for player loads from Awake until OnDestroy and hands each loaded player, with the
 * listed definitions, to VCResetEntities. The handler captures this, so the subscription must be
 * dropped before the object goes.
 */
#include "entities/ResetEntities.h"

#include "engine/reflect/ClassRegistry.h"
#include "entities/buildings/VCResetEntities.h"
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
    VCResetEntities::ResetEnts(player, Entities);
}
