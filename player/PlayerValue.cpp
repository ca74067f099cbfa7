/*
 * Keeps a running sum of the own player's gem changes and evaluates authored formulas over it and
 * the level. Start subscribes to the item event shared by every PlayerItems, OnItemsUpdated
 * filters it into gemsSpent, and GemStoringNorm feeds SpendingPower's result into a second
 * formula. The sum is saved under "gem" and read back on load.
 */
#include "player/PlayerValue.h"

#include "engine/reflect/ClassRegistry.h"
#include "foundation/JSONHelper.h"
#include "player/Item.h"
#include "player/Player.h"
#include "player/PlayerItems.h"

REGISTER_CLASS(PlayerValue, PlayerStored)

PlayerValue::PlayerValue(const PlayerValue& other)
    : PlayerStored(other),
      whaleDefiner(other.whaleDefiner),
      gemStoringNorm(other.gemStoringNorm),
      coinStoringNorm(other.coinStoringNorm),
      willStay(other.willStay),
      willPay(other.willPay) {}

// Covers an object that goes without OnDestroy; the handler captures this and must not outlive it.
PlayerValue::~PlayerValue() {
    PlayerItems::ItemsUpdatedEventGlobal.Unsubscribe(itemsToken_);
}

void PlayerValue::Describe(engine::ClassBuilder<PlayerValue>& c) {
    DescribeNames(c);
    c.Field("whaleDefiner", &PlayerValue::whaleDefiner)
        .Field("gemStoringNorm", &PlayerValue::gemStoringNorm)
        .Field("coinStoringNorm", &PlayerValue::coinStoringNorm)
        .Field("willStay", &PlayerValue::willStay)
        .Field("willPay", &PlayerValue::willPay);
}

void PlayerValue::Start() {
    itemsToken_ = PlayerItems::ItemsUpdatedEventGlobal.Subscribe(
        [this](::Player* player, int32_t id, double change) { OnItemsUpdated(player, id, change); });
}

void PlayerValue::OnDestroy() {
    PlayerItems::ItemsUpdatedEventGlobal.Unsubscribe(itemsToken_);
    itemsToken_ = {};
}

// The level comes from Player::Current(), not from the owning player; with no current player the
// formulas see 0.
double PlayerValue::Level() {
    const ::Player* current = ::Player::Current();
    return current ? static_cast<double>(current->level()) : 0.0;
}

double PlayerValue::SpendingPower() {
    return whaleDefiner.Evaluate({Expression::Arg("L", Level()), Expression::Arg("S", gemsSpent)});
}

double PlayerValue::GemStoringNorm() {
    const double power = SpendingPower();
    return gemStoringNorm.Evaluate({Expression::Arg("L", Level()), Expression::Arg("SP", power)});
}

double PlayerValue::CoinStoringNorm() {
    return coinStoringNorm.Evaluate({Expression::Arg("L", Level())});
}

void PlayerValue::OnItemsUpdated(::Player* player, int32_t id, double change) {
    // Only the own town's gems tell what this player is worth; a visited friend's do not.
    if (!player || !player->IsCurrent() || id != Item::GemID()) return;
    // The change keeps its sign: +50 followed by -20 adds 30 in all.
    gemsSpent += change;
}

JsonObjectPtr PlayerValue::Serialize() {
    auto record = std::make_shared<JsonObject>();
    record->Set("ltv", crudeLTV);
    record->Set("gem", gemsSpent);
    return record;
}

void PlayerValue::Deserialize(const JsonObjectPtr& data) {
    if (!data) return;
    crudeLTV = JSONHelper::Get<float>(data, "ltv", 0.0f);
    // A record without "gem" starts at twice the level: level 12 gives 24.
    const auto twiceTheLevel = static_cast<int64_t>(Level() * 2.0);
    gemsSpent = static_cast<double>(JSONHelper::Get<int64_t>(data, "gem", twiceTheLevel));
}
