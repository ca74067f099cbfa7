#pragma once

#include "player/KeepsJson.h"
#include "player/PlayerStored.h"

// The custom-data part, where other objects keep their own keys. Until the key registry arrives it keeps its
// saved JSON as it was read.
class PlayerData : public KeepsJson<PlayerStored> {
public:
    static constexpr const char* NameShort = "cdt";
    static constexpr const char* NameFull = "Custom Data";
    static void Describe(engine::ClassBuilder<PlayerData>& c) { DescribeNames(c); }
};
