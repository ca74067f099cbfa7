#pragma once

#include "player/KeepsJson.h"
#include "player/PlayerStored.h"

// The player's lifetime value. Until its rules arrive it keeps its saved JSON as it was read.
class PlayerValue : public KeepsJson<PlayerStored> {
public:
    static constexpr const char* NameShort = "ltv";
    static constexpr const char* NameFull = "Life Time Value";
    static void Describe(engine::ClassBuilder<PlayerValue>& c) { DescribeNames(c); }
};
