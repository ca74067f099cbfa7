#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "entities/buildings/VCPackBase.h"
#include "entities/buildings/VCReactor.h"

class EntityBase;
class EntityData;

// A pack of VCResetEntities: the definitions whose level-placed entities go back to their placements. C++
// cannot name a nested class in its owner's base list, so the record stands beside the reactor and the reactor
// names it VCResetEntities::VersionUpdateInfo.
class VersionUpdateInfo : public VCPackBase {
public:
    std::vector<engine::Ref<EntityData>> Entities;

    static void Describe(engine::ClassBuilder<VersionUpdateInfo>& c);
};

// Sends the level-placed entities of chosen definitions back to their placements once, for profiles saved
// before the release that moved those placements. Bought and built entities are never moved.
class VCResetEntities : public VCReactor<VersionUpdateInfo> {
public:
    using VersionUpdateInfo = ::VersionUpdateInfo;

    // A level-placed entity with its placement record goes back to the record's position; nothing else of it
    // changes, and any other entity stays where it is.
    static void ResetEnt(EntityBase* entity);
    // ResetEnt on every entity of the definitions in the player's town, definition by definition, each in
    // registry order.
    static void ResetEnts(Player* player, const std::vector<engine::Ref<EntityData>>& definitions);

protected:
    void ApplyPack(Player* player, VersionUpdateInfo& pack) override;
};
