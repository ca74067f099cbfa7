/*
 * Compares the experience item a player holds with the needs in the level table. Held and
 * CurrentRow supply the two sides, with 0 or null for a missing player, table or row.
 */
#include "player/_PlayerExperience.h"

#include <algorithm>
#include <cmath>

#include "player/Player.h"
#include "player/PlayerExperience.h"
#include "player/PlayerItems.h"

namespace {

double Held(const Player* player) {
    PlayerItems* items = player ? player->Items.Get() : nullptr;
    return items ? items->ItemCount(Item::ExperienceID()) : 0.0;
}

const SingleLevedData* CurrentRow(const Player* player) {
    const PlayerExperience* table = PlayerExperience::instance();
    return table && player ? table->Row(player->level()) : nullptr;
}

}  // namespace

double _PlayerExperience::ExpNeedToLevel(const Player* player) {
    const SingleLevedData* row = CurrentRow(player);
    return row ? row->experience - Held(player) : 0.0;
}

double _PlayerExperience::ExpNeedToLevel(const Player* player, int32_t level) {
    if (!player || player->level() >= level) return 0.0;
    const PlayerExperience* table = PlayerExperience::instance();
    double need = 0.0;
    // Each level's row holds the need for leaving that level, so `level` itself is not counted.
    // From level 3 to 5 with needs of 100 and 150 and 30 held, 220 is missing.
    for (int32_t at = player->level(); at < level; ++at)
        if (const SingleLevedData* row = table ? table->Row(at) : nullptr) need += row->experience;
    return std::max(need - Held(player), 0.0);
}

void _PlayerExperience::LevelUp(Player* player) {
    PlayerItems* items = player ? player->Items.Get() : nullptr;
    if (!items) return;
    // Without a row for the current level the missing amount is 0, and the level is not raised.
    items->AddItem(Item::ExperienceID(), ExpNeedToLevel(player), nullptr, PlayerItems::ProcessMethod::NoCheck,
                   DisplayType::Normal);
}

int32_t _PlayerExperience::LevelQuater(const Player* player) {
    const SingleLevedData* row = CurrentRow(player);
    const int32_t quarter = row ? row->experience >> 2 : 0;
    if (quarter <= 0) return 0;
    const double quarters = std::trunc(Held(player) / quarter);
    // The quarter is rounded down, so a fourth one can fit: a need of 50 gives quarters of 12, and
    // 49 held would count as 4 without the clamp.
    return static_cast<int32_t>(std::clamp(quarters, 0.0, 3.0));
}
