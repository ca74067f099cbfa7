/*
 * Moves level-placed entities back to their placements when the reactor applies a pack: ApplyPack
 * hands the pack's definitions to ResetEnts, which looks up their entities in the player's
 * registry and passes each one to ResetEnt.
 */
#include "entities/buildings/VCResetEntities.h"

#include "engine/reflect/ClassRegistry.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "foundation/EntityData.h"
#include "player/Player.h"

namespace {
using Base = VCReactor<VersionUpdateInfo>;
}

ENGINE_REFLECT_REGISTER(Base, engine::Behaviour, "VCReactor<VersionUpdateInfo>", "game")
REGISTER_CLASS(VCResetEntities, Base)

void VersionUpdateInfo::Describe(engine::ClassBuilder<VersionUpdateInfo>& c) {
    // Adds UpdateTo, without which the authored version would not reach the check that decides
    // whether the pack applies.
    DescribeBase(c);
    c.Field("Entities", &VersionUpdateInfo::Entities);
}

void VCResetEntities::ResetEnt(EntityBase* entity) {
    // The record is dereferenced below, so being level-placed is not enough without it.
    if (!entity || !entity->IsDefault() || !entity->Defaults) return;
    entity->ViewObjectPosition(entity->Defaults->Position);
}

void VCResetEntities::ApplyPack(Player* player, VersionUpdateInfo& pack) {
    ResetEnts(player, pack.Entities);
}

void VCResetEntities::ResetEnts(Player* player, const std::vector<engine::Ref<EntityData>>& definitions) {
    EntitiesController* registry = player ? player->Entities.Get() : nullptr;
    if (!registry) return;
    for (const engine::Ref<EntityData>& definition : definitions) {
        for (const engine::Ref<EntityBase>& entity : registry->GetEntities(definition.Get()))
            ResetEnt(entity.Get());
    }
}
