/*
 * Answers questions about a definition, mostly by asking the definition itself with the current
 * player as context, and gives a fixed fallback when the definition is null. Count goes to the
 * player's registry instead, so it also allows for there being no current player. Nothing is
 * cached, so an answer holds only for the player who is current at the call.
 */
#include "entities/EntityHelper.h"

#include "entities/EntitiesController.h"
#include "foundation/ItemDatabase.h"
#include "player/Player.h"

int32_t EntityHelper::BuildTime(const EntityData* definition) {
    return definition ? definition->GetBuildTime(Player::Current()) : 0;
}

const std::vector<::Item>* EntityHelper::BuildReward(const EntityData* definition) {
    return definition ? definition->GetBuildReward(Player::Current()) : nullptr;
}

::Item EntityHelper::Price(const EntityData* definition) {
    if (definition) return definition->GetPrice(Player::Current());
    // SellPrice comes here too for a null definition. Without an item database the currency id
    // becomes -1.
    const ItemDatabase* items = ItemDatabase::instance();
    return ::Item(items ? items->basicCurrencyId() : -1, 0.0);
}

::Item EntityHelper::SellPrice(const EntityData* definition) {
    return definition ? definition->SellPrice(Player::Current()) : Price(nullptr);
}

int32_t EntityHelper::Count(const EntityData* definition) {
    Player* own = Player::Current();
    const EntitiesController* registry = own ? own->Entities.Get() : nullptr;
    return registry ? static_cast<int32_t>(registry->GetEntities(definition).size()) : 0;
}

EntityData::CanBuyInfo EntityHelper::Buyable(const EntityData* definition) {
    return definition ? definition->CanBuy(Player::Current())
                      : EntityData::CanBuyInfo(EntityData::CanBuyResult::FailNotBuyable);
}

int32_t EntityHelper::MaxCount(const EntityData* definition) {
    const EntityBuildData* pack = definition ? definition->GetPackLast(Player::Current()) : nullptr;
    return pack ? pack->maxSelfCount : 0;
}

// No definition gives -1 here, not 0 as in the counts above.
int32_t EntityHelper::MinLevel(const EntityData* definition) {
    return definition ? definition->GetMinLevel() : -1;
}
