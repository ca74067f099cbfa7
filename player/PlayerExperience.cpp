/*
 * Turns the experience a player holds into levels. The check compares the stored amount with the
 * current level's row, spends it through PlayerItems, adds the next row's reward inside an effect
 * batch, parks that batch in a shared slot and then raises the level. Adding experience calls back
 * into the check, so a shared flag turns nested calls away and leaves them to the running loop.
 */
#include "player/PlayerExperience.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/DB.h"
#include "player/Player.h"

REGISTER_CLASS(PlayerExperience, engine::Behaviour)

namespace {

// Lowers the flag on every way out of the scope, so an exception cannot leave later checks
// blocked.
struct CheckScope {
    explicit CheckScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~CheckScope() { flag_ = false; }
    bool& flag_;
};

}  // namespace

PlayerExperience* PlayerExperience::instance() {
    return DB::LevelData.Get();
}

const SingleLevedData* PlayerExperience::Row(int32_t level) const {
    // Levels count from 1: with 10 rows, level 10 reads index 9, while 0 and 11 give null.
    if (level < 1 || static_cast<size_t>(level) > levels.size()) return nullptr;
    return &levels[static_cast<size_t>(level - 1)];
}

int32_t PlayerExperience::maxExp() {
    const PlayerExperience* table = instance();
    const Player* player = Player::Current();
    if (!table || !player || player->level() >= static_cast<int32_t>(table->levels.size())) return -1;
    const SingleLevedData* row = table->Row(player->level());
    return row ? row->experience : -1;
}

int32_t PlayerExperience::ExpAtLevel(int32_t level) {
    const PlayerExperience* table = instance();
    const SingleLevedData* row = table ? table->Row(level) : nullptr;
    return row ? row->experience : 0;
}

void PlayerExperience::check() {
    if (checking_) return;
    PlayerExperience* table = instance();
    Player* player = Player::Current();
    PlayerItems* items = player ? player->Items.Get() : nullptr;
    if (!table || !items) return;
    CheckScope scope(checking_);
    const int32_t experience = Item::ExperienceID();
    // The need is read again because each pass changes the level. With rows of 100, 150 and 200
    // and 260 held, level 1 rises to 3 and 10 is left.
    for (int32_t need = maxExp(); need > 0 && items->ItemCount(experience) >= need; need = maxExp()) {
        items->RemoveItem(experience, need, nullptr, DisplayType::Normal);
        // Plays a batch still held from an earlier level-up before the slot is overwritten below.
        ApplyRewardEffects();
        PlayerItems::EffectDelayBegin();
        // The row after the current level's describes the level about to be reached.
        if (const SingleLevedData* next = table->Row(player->level() + 1))
            items->AddItems(&next->reward, &table->Owner(), PlayerItems::ProcessMethod::NoCheck, DisplayType::Normal);
        lastRewardStack = PlayerItems::EffectDelayEnd();
        player->level(player->level() + 1);
    }
}

void PlayerExperience::ApplyRewardEffects() {
    // Emptying the slot before playing keeps a nested call from playing the batch twice.
    PlayerItems::EffectStackPtr held = std::move(lastRewardStack);
    lastRewardStack = nullptr;
    if (!held) return;
    for (PlayerItems::OnItemUpdateStack& record : held->Stack)
        record.Object = nullptr;
    Player* player = Player::Current();
    if (player && player->Items) player->Items->EffectDelayExecute(held);
}

std::vector<Item> PlayerExperience::BasicReward(int32_t level) {
    std::vector<Item> reward{Item(Item::CoinID(), 0.0), Item(Item::GemID(), 0.0)};
    const PlayerExperience* table = instance();
    const SingleLevedData* row = table ? table->Row(level) : nullptr;
    if (!row) return reward;
    for (Item& basic : reward) {
        for (const Item& entry : row->reward) {
            if (entry.id() == basic.id()) {
                basic.SetCount(entry.Count());
                break;
            }
        }
    }
    return reward;
}
