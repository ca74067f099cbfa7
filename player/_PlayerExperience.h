#pragma once

#include <cstdint>

class Player;

// Static helpers over a player's experience and the level table.
class _PlayerExperience {
public:
    _PlayerExperience() = delete;

    // The current level's need minus what is held (may be negative); 0 without a row.
    static double ExpNeedToLevel(const Player* player);
    // What is still missing to reach `level`, at least 0; 0 when the player is there already.
    static double ExpNeedToLevel(const Player* player, int32_t level);
    // Grants exactly the missing experience, which raises the level by one through the level check.
    static void LevelUp(Player* player);
    // How many quarters of the current level's need are held, 0 to 3; 0 for a need below 4.
    static int32_t LevelQuater(const Player* player);
};
