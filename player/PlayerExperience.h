#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "player/Item.h"
#include "player/PlayerItems.h"

// One row of the level table: what a player at this row's level must gather to reach the next one, and what
// reaching this row's level hands out.
struct SingleLevedData {
    int32_t experience = 100;
    std::vector<Item> reward;

    static void Describe(engine::ClassBuilder<SingleLevedData>& c) {
        c.Field("experience", &SingleLevedData::experience).Field("reward", &SingleLevedData::reward);
    }
};

// The level table: row k describes level k + 1 and the number of rows is the top level. Its level check spends
// the experience of every completed level, raises the level one step at a time and hands out each level's
// reward, keeping the reward's effects back until the level-up window closes.
class PlayerExperience : public engine::Behaviour {
public:
    std::vector<SingleLevedData> levels;

    // The held-back effects of the last level-up reward, until they are played.
    static inline PlayerItems::EffectStackPtr lastRewardStack;
    // Raised by the experience bar with the new level when its animation passes a level.
    static inline Callback<void(int32_t)> LevelUpEvent;

    static PlayerExperience* instance();
    // What the own player needs for the next level; -1 at the top level (or without a table).
    static int32_t maxExp();
    // The experience of the row for that level; 0 when there is none.
    static int32_t ExpAtLevel(int32_t level);
    // Runs on the own player. A reward that holds experience does not start a check of its own while one runs:
    // the running check meets that experience once the level is raised.
    static void check();
    // Plays the held-back batch once, with the sources cleared, so the effects do not start at the table.
    static void ApplyRewardEffects();
    // The basic and the bank currency, counted from the row's first entries of those ids (0 otherwise).
    static std::vector<Item> BasicReward(int32_t level);

    // The row for that level, or none.
    const SingleLevedData* Row(int32_t level) const;

    static void Describe(engine::ClassBuilder<PlayerExperience>& c) { c.Field("levels", &PlayerExperience::levels); }

private:
    static inline bool checking_ = false;
};
