/*
 * Decides what a player may buy of an entity kind, and at what price, by choosing among its shop
 * packs. GetPackLast picks the highest pack that applies and records reasons for refusal, GetPack
 * picks the pack that prices the next entity and falls back on GetPackLast, and GetPackClosest
 * looks for the next one to unlock. The player forms read level and count through IEntityBuyer and
 * pass them to the numeric forms. Price, time, reward and parent queries build on GetPack, while
 * CanBuy combines both choices with the shared OnCanBuy hooks. The pack searches expect ascending
 * levels.
 */
#include "foundation/EntityData.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"
#include "entities/components/iComponent.h"
#include "foundation/Extensions.h"
#include "foundation/IEntityBuyer.h"
#include "foundation/ItemDatabase.h"
#include "visuals/FoldoutClassAttribute.h"
#include "visuals/NullSuffixLabelAttribute.h"
#include "visuals/SoundAttribute.h"

REGISTER_CLASS(EntityData, DatabaseEntry<>)

namespace {

using Result = EntityData::CanBuyResult;

bool Reached(const EntityBuildData& pack, int32_t level) {
    return pack.level <= level;
}
bool Populated(const EntityBuildData& pack, int32_t population) {
    return pack.PopulationRequired <= population;
}
bool HasRoom(const EntityBuildData& pack, int32_t count) {
    return pack.maxSelfCount < 0 || count < pack.maxSelfCount;
}

int32_t LevelOf(const Player* player) {
    return IEntityBuyer::Get().GetLevel(player);
}
int32_t CountOf(const Player* player, const EntityData& definition) {
    return IEntityBuyer::Get().GetCount(player, definition);
}

}  // namespace

// The index is the flag's bit position plus one: FailLimitReached is bit 2 and stands at entry 3.
// A new flag needs its text at the matching place.
const std::array<std::string, 7> EntityData::canBuyResultText = {
    "Success",          "FailNotBuyable", "FailInsufficientLevel",
    "FailLimitReached", "FailNeedParent", "FailPoplulationLimit",
    "FailCustom"};

EntityData::CanBuyInfo::CanBuyInfo(CanBuyResult type) : Type(type) {
    const auto bits = static_cast<uint8_t>(type);
    if (bits == 0) {
        Message = canBuyResultText[0];
        return;
    }
    // Scans upward from the lowest bit. Type 12, which is FailLimitReached with FailNeedParent,
    // stops at bit 2 and gives "FailLimitReached".
    for (size_t bit = 0; bit + 1 < canBuyResultText.size(); ++bit) {
        if (bits & (1u << bit)) {
            Message = canBuyResultText[bit + 1];
            return;
        }
    }
}

// A pack in return is not yet a permission: a locked pack can come back with a flag set, so read
// both. Flags are only added, so start from Success. The pointer leads into shopPacks and goes
// stale when that vector is resized.
const EntityBuildData* EntityData::GetPackLast(CanBuyResult& flags, int32_t level, int32_t population,
                                               int32_t count) const {
    if (shopPacks.empty()) {
        flags |= Result::FailNotBuyable;
        return nullptr;
    }
    // Backwards, so that of several applicable packs the one furthest along wins.
    for (size_t i = shopPacks.size(); i > 0; --i) {
        const EntityBuildData& pack = shopPacks[i - 1];
        if (Reached(pack, level) && Populated(pack, population) && HasRoom(pack, count)) return &pack;
    }
    // No pack applies: say what stands in the way, looking at the highest pack of each kind.
    int withRoom = -1;
    int reached = -1;
    int populated = -1;
    for (size_t i = 0; i < shopPacks.size(); ++i) {
        if (HasRoom(shopPacks[i], count)) withRoom = static_cast<int>(i);
        if (Reached(shopPacks[i], level)) reached = static_cast<int>(i);
        if (Populated(shopPacks[i], population)) populated = static_cast<int>(i);
    }
    // Room is tested first: when every pack is full, neither a higher level nor more population
    // would help.
    if (withRoom < 0) {
        flags |= Result::FailLimitReached;
        return nullptr;
    }
    if (reached < 0) {
        flags |= Result::FailInsufficientLevel;
        return nullptr;
    }
    if (populated < 0) {
        flags |= Result::FailPoplulationLimit;
        return nullptr;
    }
    // Each condition is met by some pack, but no pack meets all three. Take packs at level 1 for 2
    // entities and at level 5 for 4: a player at level 3 who owns 2 gets reached 0 and populated
    // 1, so the level is blamed and the level 5 pack returned.
    flags |= populated < reached ? Result::FailPoplulationLimit : Result::FailInsufficientLevel;
    for (const EntityBuildData& pack : shopPacks) {
        if (pack.level > level) return &pack;
    }
    // All levels are reached already, so there is no later pack to point to.
    return nullptr;
}

const EntityBuildData* EntityData::GetPackLast(int32_t level, int32_t population, int32_t count) const {
    CanBuyResult scratch = Result::Success;
    return GetPackLast(scratch, level, population, count);
}

const EntityBuildData* EntityData::GetPackLast(CanBuyResult& flags, const Player* player) const {
    return GetPackLast(flags, LevelOf(player), kAnyPopulation, CountOf(player, *this));
}

const EntityBuildData* EntityData::GetPackLast(const Player* player) const {
    CanBuyResult scratch = Result::Success;
    return GetPackLast(scratch, player);
}

// Keeps the earliest reached pack with room; a later one replaces it only with a smaller
// maxSelfCount and a PopulationRequired below the population. With limits 2, 5 and 10, all
// reached, a player who owns 3 pays by the pack for 5.
const EntityBuildData* EntityData::GetPack(int32_t level, int32_t count, int32_t population) const {
    const EntityBuildData* chosen = nullptr;
    for (const EntityBuildData& pack : shopPacks) {
        // Stopping here is right only because levels ascend; in an unsorted list, reached packs
        // further on would be missed.
        if (pack.level > level) break;
        if (!HasRoom(pack, count)) continue;
        if (!chosen || (pack.PopulationRequired < population && pack.maxSelfCount < chosen->maxSelfCount))
            chosen = &pack;
    }
    // The fallback can be a pack whose level is still ahead, so a price may be known before the
    // purchase is possible.
    return chosen ? chosen : GetPackLast(level, population, count);
}

const EntityBuildData* EntityData::GetPack(const Player* player) const {
    // Count comes before population here, the reverse of GetPackLast and GetPackClosest. All three
    // are int32_t, so the compiler will not notice a swap.
    return GetPack(LevelOf(player), CountOf(player, *this), kAnyPopulation);
}

const EntityBuildData* EntityData::GetPackClosest(CanBuyResult& flags, int32_t level, int32_t population,
                                                  int32_t /*count*/) const {
    if (shopPacks.empty()) {
        flags |= Result::FailNotBuyable;
        return nullptr;
    }
    for (const EntityBuildData& pack : shopPacks) {
        // The level is tested before the population, so a pack that fails both reports only the
        // level.
        if (pack.level > level) {
            flags |= Result::FailInsufficientLevel;
            return &pack;
        }
        if (pack.PopulationRequired > population) {
            flags |= Result::FailPoplulationLimit;
            return &pack;
        }
    }
    // Every pack is available, and `flags` stays as the caller passed it.
    return nullptr;
}

const EntityBuildData* EntityData::GetPackClosest(int32_t level, int32_t population, int32_t count) const {
    CanBuyResult scratch = Result::Success;
    return GetPackClosest(scratch, level, population, count);
}

const EntityBuildData* EntityData::GetPackClosest(CanBuyResult& flags, const Player* player) const {
    return GetPackClosest(flags, LevelOf(player), kAnyPopulation, CountOf(player, *this));
}

const EntityBuildData* EntityData::GetPackClosest(const Player* player) const {
    CanBuyResult scratch = Result::Success;
    return GetPackClosest(scratch, player);
}

int32_t EntityData::GetMaximum(const Player* player) const {
    const EntityBuildData* pack = GetPackLast(player);
    // A negative result is the pack's mark for no limit, while 0 also stands for no pack.
    return pack ? pack->maxSelfCount : 0;
}

int32_t EntityData::GetMinLevel() const {
    if (shopPacks.empty()) return -1;
    int32_t lowest = shopPacks.front().level;
    for (const EntityBuildData& pack : shopPacks)
        lowest = std::min(lowest, pack.level);
    return lowest;
}

namespace {

::Item PriceOf(const EntityBuildData* pack) {
    if (pack) return ::Item(pack->Item.id(), pack->Item.Count());
    const ItemDatabase* items = ItemDatabase::instance();
    // The id is -1 while there is no item database.
    return ::Item(items ? items->basicCurrencyId() : -1, 0.0);
}

}  // namespace

::Item EntityData::GetPrice(const Player* player) const {
    return PriceOf(GetPack(player));
}

::Item EntityData::SellPrice(const Player* player) const {
    // One less than the present count gives the state before the last purchase. With limits 2 and
    // 5, both reached, a player who owns 2 sells at the first pack's price but buys at the
    // second's.
    return PriceOf(GetPack(LevelOf(player), CountOf(player, *this) - 1, kAnyPopulation));
}

int32_t EntityData::GetBuildTime(const Player* player) const {
    const EntityBuildData* pack = GetPack(player);
    return pack ? pack->time : 0;
}

const std::vector<::Item>* EntityData::GetBuildReward(const Player* player) const {
    const EntityBuildData* pack = GetPack(player);
    // Points into the definition's own pack, so callers must not keep it across changes to
    // shopPacks.
    return pack ? &pack->Rewards : nullptr;
}

EntityData* EntityData::GetParent(const Player* player) const {
    const EntityBuildData* pack = GetPack(player);
    return pack ? pack->Parent.Get() : nullptr;
}

int32_t EntityData::GetParentsRequired(const Player* player) const {
    const EntityBuildData* pack = GetPack(player);
    return pack ? pack->minParentCount : 0;
}

EntityData::CanBuyInfo EntityData::CanBuy(const Player* player) const {
    if (shopPacks.empty()) return CanBuyInfo(Result::FailNotBuyable);
    CanBuyResult flags = Result::Success;
    const EntityBuildData* last = GetPackLast(flags, player);
    const EntityBuildData* pack = GetPack(player);
    // Without a last pack the reasons are complete, and neither the hooks nor the parent test run.
    if (!last) return CanBuyInfo(flags);
    // GetPackLast can return a locked pack without testing its room, so the limit is checked again
    // here.
    if (last->maxSelfCount > 0 && CountOf(player, *this) >= last->maxSelfCount) flags |= Result::FailLimitReached;
    if (OnCanBuy) {
        bool canBuy = true;
        // A hook that refuses without setting a message leaves this text, "FailCustom". A refusal
        // returns at once, so the parent test is skipped, but flags found earlier are kept.
        std::string message = canBuyResultText[6];
        Extensions::Execute(OnCanBuy, this, canBuy, message);
        if (!canBuy) return CanBuyInfo(flags | Result::FailCustom, message);
    }
    // The last pack decides whether a parent matters at all; which parent and how many come from
    // the pricing pack.
    if (!last->Parent) return CanBuyInfo(flags);
    EntityData* parent = pack ? pack->Parent.Get() : nullptr;
    // A pricing pack that names no parent counts as none owned.
    const int32_t owned = parent ? CountOf(player, *parent) : 0;
    if (!pack || owned < pack->minParentCount) flags |= Result::FailNeedParent;
    return CanBuyInfo(flags);
}

const engine::ClassInfo* EntityData::GetBehaviour() const {
    if (const engine::ClassInfo* own = IndividualBehaviour.Type()) return own;
    if (auto category = Settings()) {
        if (const engine::ClassInfo* custom = category->CustomBehaviour.Type()) return custom;
    }
    const EntityDatabase* database = Owner();
    return database ? database->DefaultBehaviour.Type() : nullptr;
}

ComponentSettingsBase* EntityData::GetSettings(const iComponent* kind) const {
    if (!kind) return nullptr;
    for (const engine::Ref<ComponentSettingsBase>& settings : settingsList) {
        // Compares the kind object itself, not its class. The owner is the one
        // EntityDatabase::BindSettings assigns.
        if (settings && settings->Owner() == kind) return settings.Get();
    }
    return nullptr;
}

void EntityData::Describe(engine::ClassBuilder<EntityData>& c) {
    c.Field("IconGUI", &EntityData::IconGUI)
        .Field("prefab", &EntityData::prefab)
        .Field("JSON", &EntityData::JSON)
        .Field("IndividualBehaviour", &EntityData::IndividualBehaviour)
        .Field("soundOnPurchase", &EntityData::soundOnPurchase)
        .Field("shopPacks", &EntityData::shopPacks)
        .Field("settingsList", &EntityData::settingsList)
        .Annotate(NullSuffixLabelAttribute{"IconGUI", "no icon"})
        .Annotate(SoundAttribute{"soundOnPurchase"})
        .Annotate(FoldoutClassAttribute("shopPacks", "Shop packs", "$level"));
}
