#pragma once

#include "player/KeepsJson.h"
#include "player/PlayerStored.h"

// The clicker collectibles' timers. Until the clickers arrive it keeps its saved JSON as it was read.
class ClickerSavedata : public KeepsJson<PlayerStored> {
public:
    static constexpr const char* NameShort = "cms";
    static constexpr const char* NameFull = "Clickers";
    static void Describe(engine::ClassBuilder<ClickerSavedata>& c) { DescribeNames(c); }
};
