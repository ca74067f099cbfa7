/*
 * Gives a shop pack its short display text and lists its fields for the engine's class
 * description.
 */
#include "foundation/EntityBuildData.h"

#include "foundation/EntityData.h"
#include "visuals/TimeAttribute.h"

std::string EntityBuildData::ToString() const {
    return "Shop Pack (Level " + std::to_string(level) + ", " +
           (maxSelfCount <= 0 ? std::string("Infinite") : std::to_string(maxSelfCount)) + ")";
}

void EntityBuildData::Describe(engine::ClassBuilder<EntityBuildData>& c) {
    // The annotation at the end names its field by the same text as the Field call, so renaming
    // "time" means changing both strings.
    c.Field("maxSelfCount", &EntityBuildData::maxSelfCount)
        .Field("Item", &EntityBuildData::Item)
        .Field("FinalizePrice", &EntityBuildData::FinalizePrice)
        .Field("time", &EntityBuildData::time)
        .Field("Rewards", &EntityBuildData::Rewards)
        .Field("level", &EntityBuildData::level)
        .Field("PopulationRequired", &EntityBuildData::PopulationRequired)
        .Field("Parent", &EntityBuildData::Parent)
        .Field("minParentCount", &EntityBuildData::minParentCount)
        .Annotate(TimeAttribute{"time"});
}
