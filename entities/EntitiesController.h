#pragma once

#include "player/KeepsJson.h"
#include "player/PlayerStored.h"

// The registry of one player's entities. Until the entities arrive it keeps its saved JSON as it was read.
class EntitiesController : public KeepsJson<PlayerStored> {
public:
    static constexpr const char* NameShort = "en";
    static constexpr const char* NameFull = "Entities";
    static void Describe(engine::ClassBuilder<EntitiesController>& c) { DescribeNames(c); }
};
