#pragma once

#include <cstdint>

#include "engine/core/Ref.h"

class ItemData;

// Where one seed of an open lootbox stands while its cards are flipped: the level-up message of each card is fed
// the seed as it stood before that card, though the storages got every seed of the box at once when it opened.
class SimulatedSeedInfo {
public:
    engine::Ref<ItemData> Type;
    // From 0; -1 while the seed was never found.
    int32_t Level = -1;
    // Seeds toward the next level.
    double CurrentProgress = 0.0;
    // Seeds the next level needs; 0 while locked.
    double TargetProgress = 0.0;

    // The seed as the player holds it now.
    explicit SimulatedSeedInfo(ItemData* seed);
    SimulatedSeedInfo(ItemData* seed, int32_t level, double progress, double target)
        : Type(seed), Level(level), CurrentProgress(progress), TargetProgress(target) {}

    // Moves at most one level per call, up for a gain and down for a loss; true when a level was gained or lost
    // through its threshold.
    bool AddExp(double exp);
    // Whether that much would cross a threshold either way.
    bool WillChangeLevel(double exp) const;
};
