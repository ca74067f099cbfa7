#pragma once

#include "player/KeepsJson.h"
#include "player/PlayerStored.h"

// The player's items in their storages. Until the storages arrive it keeps its saved JSON as it was read.
class PlayerItems : public KeepsJson<PlayerStored> {
public:
    static constexpr const char* NameShort = "it";
    static constexpr const char* NameFull = "Items";
    static void Describe(engine::ClassBuilder<PlayerItems>& c) { DescribeNames(c); }
};
