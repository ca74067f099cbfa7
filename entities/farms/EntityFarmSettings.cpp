/*
 * Holds the rules and state shared by the farms: bought upgrade levels, the bonuses built from
 * them, seed levels and the list of registered farms. Levels sit in one map keyed by list and
 * farm, and bonuses are rebuilt from them on load and on subscribing. Global bonuses fold into
 * shared multipliers, whose changes are passed on to the farms with old and new values. A quick
 * tick ticks the farms or, after a gap, replays the missed time as a timetable of periods. Awake
 * signs up the handlers for ticks, items and the profile, so it must run before the profile is
 * read.
 */
#include "entities/farms/EntityFarmSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/anim/NameHash.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "entities/buildings/EntityMarket.h"
#include "entities/farms/EntityFarm.h"
#include "foundation/Clocks.h"
#include "foundation/ExtensionsCallbacks.h"
#include "foundation/ItemData.h"
#include "foundation/ItemDatabase.h"
#include "foundation/JSONHelper.h"
#include "foundation/JsonArray.h"
#include "gui/GUIManager.h"
#include "player/DisplayType.h"
#include "player/Item.h"
#include "player/Player.h"
#include "player/PlayerData.h"
#include "player/PlayerItems.h"
#include "screens/return/UIReturnInterface.h"
#include "visuals/Effects.h"

REGISTER_CLASS(EntityFarmSettings, engine::Behaviour)

namespace {

constexpr const char* kRecordKey = "frm";

// Farm ids are 16 bits, so a farm key lies at most this far above its list's hash + 1.
constexpr uint32_t kLastFarmId = 65535;

PlayerItems* CurrentItems() {
    Player* player = Player::Current();
    return player ? player->Items.Get() : nullptr;
}

double CurrentCount(int32_t id) {
    PlayerItems* items = CurrentItems();
    return items ? items->ItemCount(id) : 0.0;
}

bool IsSeedItem(const ItemData* item) {
    if (!item) return false;
    auto settings = item->Settings();
    return settings && settings->IsSeed;
}

// The sort is stable, so offers of equal price keep the order in which they were gathered. Just
// the amounts are compared, not the currencies.
void SortByPrice(EntityFarmSettings::Offers& offers) {
    std::stable_sort(offers.begin(), offers.end(),
                     [](const auto& a, const auto& b) { return a->Price.Count() < b->Price.Count(); });
}

void Append(EntityFarmSettings::Offers& to, EntityFarmSettings::Offers&& from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The record's pairs of one array, such as seed id and level; a pair that is no object, or a key met twice,
// fails the read.
void ReadPairs(const JsonObjectPtr& record, const char* array, const char* keyName, std::map<int32_t, int32_t>& into) {
    JsonArrayPtr elements = JSONHelper::Get<JsonArrayPtr>(record, array, nullptr);
    // A record without the array leaves the map as it is, which for a new profile means empty.
    if (!elements) return;
    for (const AnyValue& element : *elements) {
        JsonObjectPtr pair = element.RefAs<JsonObject>();
        if (!pair) throw std::runtime_error(std::string("an element of \"") + array + "\" is not an object");
        // A missing key reads as 0, so two pairs without one count as a repeat and fail.
        const auto key = JSONHelper::Get<int32_t>(pair, keyName, 0);
        if (!into.emplace(key, JSONHelper::Get<int32_t>(pair, "l", 0)).second)
            throw std::runtime_error(std::string("the key ") + std::to_string(key) + " repeats in \"" + array + "\"");
    }
}

// Writes the level as "l", the member that ReadPairs looks for; the two must stay in step.
JsonArrayPtr WritePairs(const std::map<int32_t, int32_t>& pairs, const char* keyName) {
    auto elements = std::make_shared<JsonArray>(static_cast<int32_t>(pairs.size()));
    for (const auto& [key, level] : pairs) {
        auto pair = std::make_shared<JsonObject>();
        pair->Set(keyName, key);
        pair->Set("l", level);
        elements->Add(pair);
    }
    return elements;
}

}  // namespace

IBonus* EntityFarmSettings::EmptyBonus() {
    // One object serves all farms without a seed, so writing to it would change them all. It lasts
    // until the program ends, which lets farms keep the pointer.
    static Bonus neutral;
    return &neutral;
}

// Copies the authored fields and leaves the subscription tokens out, so destroying a copy does not
// sign off the handlers of the source. A new authored field has to be added here as well as in
// Describe, or copies fall back to its default.
EntityFarmSettings::EntityFarmSettings(const EntityFarmSettings& other)
    : engine::Behaviour(other),
      SeedItem(other.SeedItem),
      BaseSeedBonus(other.BaseSeedBonus),
      FarmLevelUpPrice(other.FarmLevelUpPrice),
      DefaultMaxFarmLevelIndex(other.DefaultMaxFarmLevelIndex),
      RarityMask(other.RarityMask),
      FarmBonusList(other.FarmBonusList),
      FarmBonusLevels(other.FarmBonusLevels),
      SeedUpgradeConditions(other.SeedUpgradeConditions),
      SeedLevelMultiplier(other.SeedLevelMultiplier),
      SeedsForLevelUp(other.SeedsForLevelUp),
      Upgrades(other.Upgrades),
      Conditions(other.Conditions),
      UpdateTime(other.UpdateTime) {}

EntityFarmSettings::~EntityFarmSettings() = default;

void EntityFarmSettings::Describe(engine::ClassBuilder<EntityFarmSettings>& c) {
    c.Field("SeedItem", &EntityFarmSettings::SeedItem)
        .Field("BaseSeedBonus", &EntityFarmSettings::BaseSeedBonus)
        .Field("FarmLevelUpPrice", &EntityFarmSettings::FarmLevelUpPrice)
        .Field("DefaultMaxFarmLevelIndex", &EntityFarmSettings::DefaultMaxFarmLevelIndex)
        .Field("RarityMask", &EntityFarmSettings::RarityMask)
        .Field("FarmBonusList", &EntityFarmSettings::FarmBonusList)
        .Field("FarmBonusLevels", &EntityFarmSettings::FarmBonusLevels)
        .Field("SeedUpgradeConditions", &EntityFarmSettings::SeedUpgradeConditions)
        .Field("SeedLevelMultiplier", &EntityFarmSettings::SeedLevelMultiplier)
        .Field("SeedsForLevelUp", &EntityFarmSettings::SeedsForLevelUp)
        .Field("Upgrades", &EntityFarmSettings::Upgrades)
        .Field("Conditions", &EntityFarmSettings::Conditions)
        .Field("UpdateTime", &EntityFarmSettings::UpdateTime);
}

// ---- start-up ----

void EntityFarmSettings::Awake() {
    // Set first, because the handlers signed up below and the checks at the end go through
    // Instance.
    instance = this;
    // The tokens are kept because OnDestroy needs them to sign the handlers off again.
    quickTickToken_ = Clocks::OnQuickTick.Subscribe(&EntityFarmSettings::OnTickGlobal);
    loadedToken_ = Player::OnLoaded.Subscribe(&EntityFarmSettings::OnLoaded);
    // Read before any part of the profile, so the farms find their rules when they load and catch up.
    PlayerData::SerializationSubscribe<AnyValue>(
        kRecordKey, [](Player* player) { return AnyValue(OnSerialize(player)); }, &EntityFarmSettings::OnDeserialize,
        true);
    // The seed multiplier must follow a count before a new seed level is taken from the same change.
    seedCountToken_ = PlayerItems::OnGlobalItemsUpdate.Subscribe(&EntityFarmSettings::OnSeedCountChanged);
    seedLevelToken_ = PlayerItems::OnGlobalItemsUpdate.Subscribe(&EntityFarmSettings::CheckSeedLevel);
    seedInitToken_ = PlayerItems::OnDeserialized.Subscribe(&EntityFarmSettings::InitSeedCount);

    // The list is shared and may hold seeds from an earlier Awake, so it is emptied before it is
    // filled.
    AllSeeds.clear();
    if (const ItemDatabase* items = ItemDatabase::instance()) {
        for (ItemData* item : *items)
            if (IsSeedItem(item)) AllSeeds.emplace_back(item);
    }
    SeedUpgradeConditions.Init(Player::Current());
    Conditions.Init(Player::Current());
    // Runs last, since the rarity check walks AllSeeds.
    CheckContent();
}

void EntityFarmSettings::OnDestroy() {
    Clocks::OnQuickTick.Unsubscribe(quickTickToken_);
    Player::OnLoaded.Unsubscribe(loadedToken_);
    PlayerData::SerializationUnsubscribe(kRecordKey);
    PlayerItems::OnGlobalItemsUpdate.Unsubscribe(seedCountToken_);
    PlayerItems::OnGlobalItemsUpdate.Unsubscribe(seedLevelToken_);
    PlayerItems::OnDeserialized.Unsubscribe(seedInitToken_);
    SeedUpgradeConditions.Unsubscribe();
    Conditions.Unsubscribe();
    // A newer instance may have taken the place already, and destroying the old one must not clear
    // it.
    if (instance == this) instance = nullptr;
}

EntityFarmSettings* EntityFarmSettings::Instance() {
    // The fallback search lets callers find the rules before Awake has run. The find is
    // remembered, so the roots are searched again only after the reference is lost or while
    // nothing is found. Callers must be ready for null.
    if (EntityFarmSettings* remembered = instance.Get()) return remembered;
    for (engine::Object* root : engine::Runtime::Current().Roots()) {
        if (EntityFarmSettings* found = root->GetComponentInChildren<EntityFarmSettings>(true)) {
            instance = found;
            return found;
        }
    }
    return nullptr;
}

// ---- content checks ----

void EntityFarmSettings::CheckContent() const {
    // The checks log and carry on; nothing here corrects or removes content.
    if (!Item::Get(SeedItem))
        engine::Log::Error("The farm rules' SeedItem " + std::to_string(SeedItem) + " names no item", this);

    for (const UpgradeList& list : Upgrades) {
        for (const Upgrade& step : list.List) {
            // Parsing keeps the parsed form, which the first offer would make anyway.
            if (const_cast<UpgradePrice&>(step.Price).Parses()) continue;
            engine::Log::Error("The price formula " + Quoted(step.Price.Formula()) + " of the farm upgrade list " +
                                   Quoted(list.Name) + " at level " + std::to_string(step.Level) +
                                   " does not parse; that step is never offered",
                               this);
        }
    }

    // Global and farm keys share one map, so two names must not reach the same key for any farm id.
    std::vector<const UpgradeList*> named;
    for (const UpgradeList& list : Upgrades) {
        // A nameless list cannot be found by FindList, so it takes no part in the key comparison.
        if (list.Name.empty()) continue;
        auto same = std::find_if(named.begin(), named.end(), [&](const auto* l) { return l->Name == list.Name; });
        if (same == named.end()) {
            named.push_back(&list);
        } else {
            *same = &list;  // the last list of a name is the one found
        }
    }
    // Compares each pair of names once. A farm list covers the keys from its hash + 1 up to its
    // hash + 65536, a global list just its hash. The differences are unsigned, so ranges that wrap
    // past the top of 32 bits are still compared correctly.
    for (size_t i = 0; i < named.size(); ++i) {
        for (size_t j = i + 1; j < named.size(); ++j) {
            const UpgradeList& a = *named[i];
            const UpgradeList& b = *named[j];
            const uint32_t ha = static_cast<uint32_t>(GetUpgradeId(a.Name));
            const uint32_t hb = static_cast<uint32_t>(GetUpgradeId(b.Name));
            const bool farmA = a.TierMask != 0;
            const bool farmB = b.TierMask != 0;
            bool meet = false;
            if (farmA && farmB) {
                // Two ranges of equal size overlap when their starts lie at most 65535 apart in
                // either direction. Hashes 1000 and 70000 differ by 69000 one way and by
                // 4294898296 the other, so they do not meet.
                meet = ha - hb <= kLastFarmId || hb - ha <= kLastFarmId;
            } else if (farmA) {
                // Asks whether the global key falls into the farm range. With ha = 1000, hb = 1001
                // gives 0 and meets the key of farm 0, while hb = 1000 wraps to 4294967295 and
                // stays clear.
                meet = hb - ha - 1u <= kLastFarmId;
            } else if (farmB) {
                meet = ha - hb - 1u <= kLastFarmId;
            } else {
                meet = ha == hb;
            }
            if (meet)
                engine::Log::Error("The farm upgrade lists " + Quoted(a.Name) + " and " + Quoted(b.Name) +
                                       " can store their levels under the same key; rename one of them",
                                   this);
        }
    }

    for (const auto& seed : AllSeeds) {
        // The mask decides which tag bits count as rarity; GetSeedRarity gives 0 for such a seed.
        if (seed && (seed->TagMask & RarityMask) == 0)
            engine::Log::Warning(
                "The seed " + Quoted(seed->Name()) + " has no rarity tag within RarityMask; its " + "rarity is 0",
                this);
    }
}

// ---- keys and levels ----

int32_t EntityFarmSettings::GetUpgradeId(std::string_view name) {
    return engine::NameHash::Of(name);
}

int32_t EntityFarmSettings::GetUpgradeId(std::string_view name, uint16_t farmId) {
    // The extra 1 keeps farm 0 off the list's global key: for a hash of 1000, farm 0 gets 1001 and
    // farm 7 gets 1008. The sum is unsigned because it may wrap, which signed arithmetic must not
    // do. Stored profiles hold these keys, so changing the formula loses bought levels.
    return static_cast<int32_t>(static_cast<uint32_t>(farmId) + static_cast<uint32_t>(GetUpgradeId(name)) + 1u);
}

int32_t EntityFarmSettings::GetUpgradeLevel(std::string_view name) {
    // A missing key means level 0, as SetUpgradeLevel erases the entry for levels of 0 or below.
    auto found = UpgradeLevels.find(GetUpgradeId(name));
    return found == UpgradeLevels.end() ? 0 : found->second;
}

int32_t EntityFarmSettings::GetUpgradeLevel(std::string_view name, uint16_t farmId) {
    auto found = UpgradeLevels.find(GetUpgradeId(name, farmId));
    return found == UpgradeLevels.end() ? 0 : found->second;
}

// ---- lists and steps ----

UpgradeList* EntityFarmSettings::FindList(std::string_view name) {
    if (name.empty()) return nullptr;
    // Searches from the end, so the last of several lists with one name wins, which CheckContent
    // relies on as well.
    for (auto it = Upgrades.rbegin(); it != Upgrades.rend(); ++it)
        if (it->Name == name) return &*it;
    return nullptr;
}

std::vector<UpgradeList*> EntityFarmSettings::FindList(int32_t tier) {
    std::vector<UpgradeList*> lists;
    // The mask has 32 bits and a shift outside them is undefined, so such tiers get no lists.
    if (tier <= 0 || tier > 32) return lists;
    // Tier 1 is bit 0, so tier 3 tests the mask value 4. The result runs from the last list to the
    // first, an order that RecalculateBonus turns round again.
    for (auto it = Upgrades.rbegin(); it != Upgrades.rend(); ++it)
        if ((static_cast<uint32_t>(it->TierMask) >> (tier - 1) & 1u) != 0) lists.push_back(&*it);
    return lists;
}

UpgradeList* EntityFarmSettings::GetUpgradeByName(std::string_view name) {
    EntityFarmSettings* settings = Instance();
    return settings ? settings->FindList(name) : nullptr;
}

Upgrade* EntityFarmSettings::FindValue(std::vector<Upgrade>& steps, int32_t level) {
    // A negative level has no step; AddToBonus relies on this when it starts from level 0.
    if (level < 0 || steps.empty()) return nullptr;
    size_t next = 0;
    // Finds the last step whose Level is at or below the given one, so steps must be in ascending
    // order. With steps at 0, 10 and 25, level 12 gives the step at 10 and level 30 the one at 25.
    // A level below the first step still gets the first.
    while (next < steps.size() && steps[next].Level <= level)
        ++next;
    return &steps[next == 0 ? 0 : next - 1];
}

std::span<const Expression::Arg> EntityFarmSettings::GetArguments(double level, double tier, double baseIncome,
                                                                  double buyPrice) {
    // Fills one shared array, so the returned span holds these values just until the next call;
    // evaluate before asking for other arguments.
    _tempArguments[0].Value = level;
    _tempArguments[1].Value = tier;
    _tempArguments[2].Value = baseIncome;
    _tempArguments[3].Value = buyPrice;
    return _tempArguments;
}

// ---- offers ----

std::optional<double> EntityFarmSettings::EvaluatePrice(UpgradeList& list, Upgrade& step, int32_t level) {
    // Reads the arguments that the caller has just put in place through GetArguments. No value, an
    // infinite or undefined number and a negative one all count as no price, and the fault is
    // logged once per list and level.
    const std::optional<double> price = step.Price.TryEvaluate(_tempArguments);
    if (price && std::isfinite(*price) && *price >= 0.0) return price;
    // A price that cannot be told must not turn into a free step.
    if (list.priceFaultsReported.insert(level).second)
        engine::Log::Error("The farm upgrade list " + Quoted(list.Name) + " at level " + std::to_string(level) +
                           " has no price: the formula " + Quoted(step.Price.Formula()) +
                           (price ? " gave no finite number of at least 0" : " does not evaluate") +
                           "; the step is not offered");
    return std::nullopt;
}

EntityFarmSettings::Offer EntityFarmSettings::GetNextUpgrade(UpgradeList* list, int32_t level, int32_t tier,
                                                             double baseIncome, double buyPrice) {
    // The level is the one already held and the offer leads to the next: with MaxLevel 3, levels
    // 0, 1 and 2 give an offer and 3 gives none.
    if (!list || level >= list->MaxLevel) return nullptr;
    Upgrade* step = FindValue(list->List, level);
    if (!step) return nullptr;
    // Must come before EvaluatePrice, which reads the same shared array; the multiplier below is
    // evaluated with these arguments too.
    const std::span<const Expression::Arg> args = GetArguments(level, tier, baseIncome, buyPrice);
    const std::optional<double> price = EvaluatePrice(*list, *step, level);
    if (!price) return nullptr;
    auto offer = std::make_shared<UpgradeCached>(list->Name);
    // Keeps the level the step is bought from; ApplyUpgrade compares it with the stored level to
    // notice an outdated offer.
    offer->UpgradeLevel = level;
    offer->Type = step->Type;
    offer->Price = Item(list->Currency, *price);
    offer->Multiplier = static_cast<float>(step->Multiplier.Evaluate(args));
    return offer;
}

EntityFarmSettings::Offer EntityFarmSettings::GetNextUpgrade(std::string_view name, int32_t offset) {
    UpgradeList* list = GetUpgradeByName(name);
    if (!list) return nullptr;
    // Offset 0 is the next step and 1 the one after it. Without a farm, tier, income and price go
    // into the formulas as 0.
    return GetNextUpgrade(list, GetUpgradeLevel(name) + offset, 0, 0.0, 0.0);
}

EntityFarmSettings::Offer EntityFarmSettings::GetNextUpgrade(const IUpgradeable* farm, std::string_view name,
                                                             int32_t offset) {
    UpgradeList* list = GetUpgradeByName(name);
    if (!list || !farm) return nullptr;
    Offer offer = GetNextUpgrade(list, GetUpgradeLevel(name, farm->ID()) + offset, farm->Tier(), farm->BaseIncome(),
                                 farm->Price());
    // The target tells ApplyUpgrade which farm the step belongs to, so it must be set before the
    // offer is handed out.
    if (offer) offer->SetTarget(farm);
    return offer;
}

EntityFarmSettings::Offer EntityFarmSettings::GetUpgradeInfo(std::string_view name, int32_t level,
                                                             const IUpgradeable* farm) {
    UpgradeList* list = GetUpgradeByName(name);
    if (!list) return nullptr;
    // Describes the step that leads to the given level, hence the - 1: level 3 shows the step
    // bought from level 2. Level 0 has no such step and gives none.
    Offer offer = farm ? GetNextUpgrade(list, level - 1, farm->Tier(), farm->BaseIncome(), farm->Price())
                       : GetNextUpgrade(list, level - 1, 0, 0.0, 0.0);
    if (offer) offer->SetTarget(farm);
    return offer;
}

EntityFarmSettings::Offers EntityFarmSettings::GetNextUpgrades(const IUpgradeable* farm, int32_t offset,
                                                               bool showHidden) {
    Offers offers;
    // A null or unregistered farm has no record, so the loop below may use the pointer without a
    // further check.
    UpgradeableData* record = FindUpgradeableData(farm);
    if (!record) return offers;
    for (UpgradeList* list : record->UpgradeLists) {
        if (list->IsHidden && !showHidden) continue;
        Offer offer = GetNextUpgrade(list, GetUpgradeLevel(list->Name, farm->ID()) + offset, farm->Tier(),
                                     farm->BaseIncome(), farm->Price());
        if (!offer) continue;
        offer->SetTarget(farm);
        offers.push_back(std::move(offer));
    }
    return offers;
}

EntityFarmSettings::Offers EntityFarmSettings::ListAvailableUpgrades(int32_t levelsAhead) {
    Offers offers;
    // Takes one step per list and pass: with levelsAhead 2 a list at level 4 adds its steps from 4
    // and from 5, as far as MaxLevel allows.
    for (int32_t offset = 0; offset < levelsAhead; ++offset) {
        for (IUpgradeable* farm : ActiveFarmList())
            Append(offers, GetNextUpgrades(farm, offset, false));
        for (UpgradeList& list : Upgrades) {
            // Lists with a tier mask belong to farms and came in through GetNextUpgrades above.
            if (list.IsHidden || list.TierMask != 0 || list.Name.empty()) continue;
            if (Offer offer = GetNextUpgrade(&list, GetUpgradeLevel(list.Name) + offset, 0, 0.0, 0.0))
                offers.push_back(std::move(offer));
        }
    }
    // Mixes farm and global offers by price, cheapest first.
    SortByPrice(offers);
    return offers;
}

EntityFarmSettings::Offers EntityFarmSettings::ListAllUpgrades(std::string_view name) {
    Offers offers;
    UpgradeList* list = GetUpgradeByName(name);
    if (!list) return offers;
    // A global list yields one run of steps in level order, not sorted by price.
    if (list->TierMask == 0) return ListAllUpgrades(list, 0, 0.0, 0.0);
    for (IUpgradeable* farm : ActiveFarmList()) {
        // Walks all farms with a seed, so the tier has to be checked here; a farm's record is not
        // consulted.
        if (!list->CheckTier(farm->Tier())) continue;
        Offers steps = ListAllUpgrades(list, farm->Tier(), farm->BaseIncome(), farm->Price());
        for (const Offer& offer : steps)
            offer->SetTarget(farm);
        Append(offers, std::move(steps));
    }
    SortByPrice(offers);
    return offers;
}

EntityFarmSettings::Offers EntityFarmSettings::ListAllUpgrades(UpgradeList* list, int32_t tier, double baseIncome,
                                                               double buyPrice) {
    Offers offers;
    if (!list) return offers;
    // Starts from level 0 and not from the stored level, so steps already bought are listed too. A
    // step without a price leaves a gap but does not end the list.
    for (int32_t level = 0; level < list->MaxLevel; ++level)
        if (Offer offer = GetNextUpgrade(list, level, tier, baseIncome, buyPrice)) offers.push_back(std::move(offer));
    return offers;
}

// ---- the active farms ----

EntityFarmSettings::FarmSequence EntityFarmSettings::ActiveFarmList() {
    return FarmSequence();
}

EntityFarmSettings::FarmSequence::Iterator EntityFarmSettings::FarmSequence::begin() {
    // The sequence can be walked once: the first begin fetches the entities, a later one empties
    // them and ends at once. Callers take a fresh sequence from ActiveFarmList for each loop.
    if (!started_) {
        started_ = true;
        Player* player = Player::Current();
        if (player && player->Entities) entities_ = player->Entities->GetEntities();
    } else {
        entities_.clear();
    }
    return Iterator(this);
}

IUpgradeable* EntityFarmSettings::FarmSequence::Iterator::operator*() const {
    // Settle stops at entities for which this cast succeeds, so a settled iterator before the end
    // gives a farm.
    return dynamic_cast<IUpgradeable*>(owner_->entities_[index_].Get());
}

EntityFarmSettings::FarmSequence::Iterator& EntityFarmSettings::FarmSequence::Iterator::operator++() {
    ++index_;
    Settle();
    return *this;
}

bool EntityFarmSettings::FarmSequence::Iterator::operator==(std::default_sentinel_t) const {
    // An iterator without an owner counts as finished.
    return !owner_ || index_ >= owner_->entities_.size();
}

void EntityFarmSettings::FarmSequence::Iterator::Settle() {
    if (!owner_) return;
    // Skips entities that are no farms, farms without a seed and references that give null, since
    // the cast of a null pointer is null.
    while (index_ < owner_->entities_.size()) {
        const auto* farm = dynamic_cast<const IUpgradeable*>(owner_->entities_[index_].Get());
        if (farm && farm->Production()) return;
        ++index_;
    }
}

std::pair<int32_t, int32_t> EntityFarmSettings::GetFarmBonusBounds(int32_t level, int32_t cap) {
    const EntityFarmSettings* settings = Instance();
    if (!settings || settings->FarmBonusLevels.empty()) return {0, cap};
    const std::vector<int32_t>& thresholds = settings->FarmBonusLevels;
    // Capping at cap - 1 keeps a farm at its cap inside the last span. With thresholds 10, 25, 50
    // and cap 50, level 5 gives 0 to 10, level 12 gives 10 to 25 and level 50 gives 25 to 50.
    const int32_t reached = std::min(level, cap - 1);
    for (size_t i = 0; i < thresholds.size(); ++i)
        if (thresholds[i] > reached) return {i == 0 ? 0 : thresholds[i - 1], thresholds[i]};
    // Past every threshold: the last span, or up to the cap when a single threshold makes none.
    if (thresholds.size() == 1) return {thresholds[0], cap};
    return {thresholds[thresholds.size() - 2], thresholds.back()};
}

// ---- the video offer ----

bool EntityFarmSettings::CanShowVideo(const Offer& offer) {
    if (!offer) return false;
    // One offer holds the video at a time, compared by identity: a new offer object for the same
    // step does not match.
    if (_currentUpgrade && _currentUpgrade != offer) return false;
    if (!Conditions.IsUnlocked(false)) return false;
    if (offer->Price.id() != Item::CoinID()) return false;
    PlayerItems* items = CurrentItems();
    // The video is for offers the player cannot pay for.
    if (items && items->CanRemoveItem(&offer->Price)) return false;
    // The offer takes the place even when the waiting time below has not passed yet, so the order
    // of these two lines matters.
    _currentUpgrade = offer;
    // A negative _prevHour means no video has been shown, so there is no wait.
    return _prevHour < 0 || Clocks::time - _prevHour >= UpdateTime;
}

void EntityFarmSettings::SetPrevTimeForAds() {
    _prevHour = Clocks::time;
}

// ---- registered farms ----

template <class F>
void EntityFarmSettings::ForEachFarmBackward(F&& call) {
    // Going from the end keeps the next index valid when the call takes out the farm it was given.
    // Taking out more farms could leave that index past the end, which is why OnTickGlobal walks
    // with a check of its own.
    for (size_t i = UpgradeablesList.size(); i-- > 0;) {
        UpgradeableData& record = *UpgradeablesList[i];
        if (record.IsAlive()) call(record);
    }
}

// Registers the farm or reuses its record, and rebuilds the bonus either way, so a second call
// refreshes it without a duplicate. The returned pointer belongs to the record and ends with
// Unsubscribe or with the reading of a profile.
IBonus* EntityFarmSettings::Subscribe(IUpgradeable* farm) {
    if (!farm) return EmptyBonus();
    UpgradeableData* record = FindUpgradeableData(farm);
    if (!record) {
        // The record sits in its own allocation, so the address of its bonus survives growth of
        // the list and removal of other farms.
        auto made = std::make_unique<UpgradeableData>(farm);
        if (EntityFarmSettings* settings = Instance()) made->UpgradeLists = settings->FindList(farm->Tier());
        if (UpgradeablesList.capacity() < 10) UpgradeablesList.reserve(10);
        record = made.get();
        UpgradeablesList.push_back(std::move(made));
        // listedFarms_ mirrors the list for a quick membership test; code that changes one must
        // change the other, or IndexOf misses farms.
        listedFarms_.insert(farm);
    }
    RecalculateBonus(*record);
    return &record->LocalBonus;
}

bool EntityFarmSettings::Unsubscribe(IUpgradeable* farm, bool clearUpgrades) {
    const size_t at = IndexOf(farm);
    if (at == UpgradeablesList.size()) return false;
    // Needs the record, so it comes before the erase that destroys it.
    if (clearUpgrades) UpgradeablesList[at]->ClearUpgrades();
    UpgradeablesList.erase(UpgradeablesList.begin() + static_cast<std::ptrdiff_t>(at));
    listedFarms_.erase(farm);
    // The next record slides into this place: when farms A, B and C leave in order, A goes from
    // index 0 and B is then found at 0 without a search.
    lastTakenOut_ = at;
    return true;
}

// A farm is listed once (Subscribe looks first), so the place where the last one was taken out is as good a
// first guess as any, and the right one when a town leaves in order.
size_t EntityFarmSettings::IndexOf(const IUpgradeable* farm) {
    const size_t count = UpgradeablesList.size();
    // The size of the list stands for not found, and callers compare against it.
    if (!farm || !listedFarms_.contains(farm)) return count;
    // The list may have shrunk since the place was noted, so the index is checked before use.
    if (lastTakenOut_ < count && UpgradeablesList[lastTakenOut_]->Target == farm) return lastTakenOut_;
    for (size_t i = count; i-- > 0;)
        if (UpgradeablesList[i]->Target == farm) return i;
    return count;
}

UpgradeableData* EntityFarmSettings::FindUpgradeableData(const IUpgradeable* farm) {
    const size_t at = IndexOf(farm);
    return at < UpgradeablesList.size() ? UpgradeablesList[at].get() : nullptr;
}

IUpgradeable* EntityFarmSettings::GetUpgradeableData(uint16_t farmId) {
    // Takes the first live record with this id, searching in order of registration.
    for (const auto& record : UpgradeablesList)
        if (record->IsAlive() && record->Target->ID() == farmId) return record->Target;
    return nullptr;
}

// ---- bonuses ----

bool EntityFarmSettings::AddToBonus(Bonus& bonus, UpgradeList& list, int32_t from, int32_t to, int32_t tier,
                                    double baseIncome, double buyPrice) {
    // Both ends are held at MaxLevel, so a call that starts past it would count the last step
    // again; ApplyNextUpgrade checks the cap beforehand.
    const int32_t lo = std::min(list.MaxLevel, from);
    const int32_t hi = std::min(list.MaxLevel, to);
    bool found = false;
    for (int32_t level = lo; level <= hi; ++level) {
        // The step that leads to a level is the one found at the level before it. Level 0 asks for
        // -1, finds nothing and adds nothing, so a range from 0 to 2 counts two steps: with
        // incomes 2 and 1.5 the drop multiplier becomes 3.
        Upgrade* step = FindValue(list.List, level - 1);
        if (!step) continue;
        // A step counts as found even when its type has no effect on a bonus, so that one-time
        // steps can still be bought.
        found = true;
        // Automation is a plain switch, so its multiplier formula is not evaluated.
        if (step->Type == BonusType::Automatization) {
            bonus.isAutomatized = true;
            continue;
        }
        if (step->Type != BonusType::Income && step->Type != BonusType::Time && step->Type != BonusType::SeedBonus)
            continue;
        // The level reached, not the one bought from as in an offer.
        const float m = static_cast<float>(step->Multiplier.Evaluate(GetArguments(level, tier, baseIncome, buyPrice)));
        if (step->Type == BonusType::Income) {
            bonus.LocalDropMultiplier *= m;
        } else if (step->Type == BonusType::Time) {
            bonus.LocalTimeMultiplier *= m;
        } else {
            // Seed bonuses add up while the two multipliers multiply: 0.1 and 0.2 give 0.3.
            bonus.SeedBonus += m;
        }
    }
    return found;
}

void EntityFarmSettings::RecalculateBonus(UpgradeableData& record) {
    // Steps multiply onto what is there, so without the reset a second call would count them
    // twice.
    record.LocalBonus.Clear();
    IUpgradeable* farm = record.Target;
    // FindList filled the lists from last to first; going backward applies them in authored order.
    for (auto it = record.UpgradeLists.rbegin(); it != record.UpgradeLists.rend(); ++it) {
        UpgradeList& list = **it;
        AddToBonus(record.LocalBonus, list, 0, std::min(list.MaxLevel, GetUpgradeLevel(list.Name, farm->ID())),
                   farm->Tier(), farm->BaseIncome(), farm->Price());
    }
}

// Rebuilds a global bonus from its stored level but leaves the global multipliers alone; the
// caller has to follow up with BonusApply or GlobalBonusesRecalculate. An unknown list gives null,
// which BonusApply accepts.
std::shared_ptr<Bonus> EntityFarmSettings::RecalculateBonus(std::string_view name) {
    EntityFarmSettings* settings = Instance();
    UpgradeList* list = settings ? settings->FindList(name) : nullptr;
    if (!list) return nullptr;
    std::shared_ptr<Bonus> bonus = BonusGetOrNew(name);
    bonus->Clear();
    AddToBonus(*bonus, *list, 0, GetUpgradeLevel(name), 0, 0.0, 0.0);
    return bonus;
}

std::shared_ptr<Bonus> EntityFarmSettings::BonusGet(std::string_view name) {
    auto found = GlobalBonusHash.find(std::string(name));
    return found == GlobalBonusHash.end() ? nullptr : found->second;
}

std::shared_ptr<Bonus> EntityFarmSettings::BonusGetOrNew(std::string_view name) {
    if (std::shared_ptr<Bonus> found = BonusGet(name)) return found;
    auto made = std::make_shared<Bonus>(std::string(name));
    GlobalBonusHash.emplace(made->Name, made);
    // The hash finds a bonus by name and this list is what the multipliers are folded from, so
    // both must hold the same object. The new bonus is neutral and changes nothing yet.
    ActiveGlobalBonuses.push_back(made);
    return made;
}

void EntityFarmSettings::BonusApply(std::string_view name, float timeMultiplier, float dropMultiplier, float seedBonus,
                                    int64_t quickEnd) {
    // Applying a name again replaces the values of its bonus; they do not stack.
    std::shared_ptr<Bonus> bonus = BonusGetOrNew(name);
    bonus->LocalDropMultiplier = dropMultiplier;
    bonus->LocalTimeMultiplier = timeMultiplier;
    bonus->SeedBonus = seedBonus;
    // Taken out first in both cases: a timed bonus goes in again at the place of its new end, and
    // one that is now untimed must not stay in the list.
    std::erase(ActiveGlobalTimedBonuses, bonus);
    if (quickEnd > 0) {
        bonus->quickTimeEnd = quickEnd;
        ActiveGlobalTimedBonuses.push_back(bonus);
        // GetBonusTimetable walks this list and depends on the earliest end coming first.
        std::stable_sort(ActiveGlobalTimedBonuses.begin(), ActiveGlobalTimedBonuses.end(),
                         [](const auto& a, const auto& b) { return SortBonuses(*a, *b) < 0; });
    } else {
        // An untimed bonus that kept its former end would drop out of a catch-up past that end.
        bonus->quickTimeEnd = -1;
    }
    GlobalBonusesRecalculate(false);
    ExtensionsCallbacks::Execute(OnBonusApplied, bonus->Name, bonus.get());
}

void EntityFarmSettings::BonusApply(const std::shared_ptr<Bonus>& bonus) {
    if (!bonus) return;
    // Goes by name: values of a bonus object that is not the registered one are copied into the
    // registered one.
    BonusApply(bonus->Name, bonus->LocalTimeMultiplier, bonus->LocalDropMultiplier, bonus->SeedBonus,
               bonus->quickTimeEnd);
}

void EntityFarmSettings::BonusRemove(std::string_view name, bool silent) {
    // This pointer keeps the bonus alive after it has left the containers, so its name and values
    // can still go to the handlers.
    std::shared_ptr<Bonus> bonus = BonusGet(name);
    if (!bonus) return;
    GlobalBonusHash.erase(bonus->Name);
    std::erase(ActiveGlobalBonuses, bonus);
    std::erase(ActiveGlobalTimedBonuses, bonus);
    // A silent removal leaves the global multipliers as they were; the caller must recalculate
    // afterwards.
    if (silent) return;
    GlobalBonusesRecalculate(false);
    ExtensionsCallbacks::Execute(OnBonusRemoved, bonus->Name, bonus.get());
}

void EntityFarmSettings::RemoveTimedoutBonuses() {
    if (ActiveGlobalTimedBonuses.empty()) return;
    bool removed = false;
    // Backward, so erasing an entry does not shift those still to be looked at.
    for (size_t i = ActiveGlobalTimedBonuses.size(); i-- > 0;) {
        std::shared_ptr<Bonus> bonus = ActiveGlobalTimedBonuses[i];
        // A bonus whose end equals the present tick is over.
        if (bonus->quickTimeEnd > Clocks::QuickTime) continue;
        auto named = GlobalBonusHash.find(bonus->Name);
        // The name may belong to another bonus object by now, which must stay registered.
        if (named != GlobalBonusHash.end() && named->second == bonus) GlobalBonusHash.erase(named);
        std::erase(ActiveGlobalBonuses, bonus);
        ActiveGlobalTimedBonuses.erase(ActiveGlobalTimedBonuses.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    }
    // One recalculation covers all that ran out, so farms hear of a single change.
    if (removed) GlobalBonusesRecalculate(false);
}

std::map<std::string, int64_t> EntityFarmSettings::GetTimedBonusList() {
    std::map<std::string, int64_t> ends;
    for (const auto& bonus : ActiveGlobalTimedBonuses)
        ends[bonus->Name] = bonus->quickTimeEnd;
    return ends;
}

int EntityFarmSettings::SortBonuses(const Bonus& a, const Bonus& b) {
    return a.quickTimeEnd < b.quickTimeEnd ? -1 : (a.quickTimeEnd > b.quickTimeEnd ? 1 : 0);
}

bool EntityFarmSettings::Approximately(float a, float b) {
    // The tolerance grows with the values: around 100, a difference below 0.0001 counts as equal.
    // The tiny floor lets two zeros compare equal, since 0 < 0 would fail.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
}

// Folds the active bonuses into the global time, drop and seed values and reports each change on
// its own, in that order. Silent sets the values without events or calls to the farms.
void EntityFarmSettings::GlobalBonusesRecalculate(bool silent) {
    const float oldT = GlobalTimeMultiplier;
    const float oldD = GlobalDropMultiplier;
    const float oldS = GlobalSeedBonus;
    // Multipliers start at 1 and the seed bonus at its authored base; two bonuses with drop 2 and
    // 1.5 give 3.
    float t = 1.0f;
    float d = 1.0f;
    const EntityFarmSettings* settings = Instance();
    float s = settings ? settings->BaseSeedBonus : 0.0f;
    for (const auto& bonus : ActiveGlobalBonuses) {
        s += bonus->SeedBonus;
        d *= bonus->LocalDropMultiplier;
        t *= bonus->LocalTimeMultiplier;
    }

    // A difference within the tolerance is dropped and the former value stays, which spares the
    // farms needless updates from rounding.
    if (!Approximately(t, oldT)) {
        // Stored before the farms are called, since they read the new value through their own
        // bonus.
        GlobalTimeMultiplier = t;
        if (!silent) {
            ExtensionsCallbacks::Execute(OnGlobalTimeMultiplierChanged, oldT, t);
            ForEachFarmBackward([&](UpgradeableData& record) {
                const float local = record.LocalBonus.LocalTimeMultiplier;
                // A farm works with global times own multiplier, so both values handed over
                // include its own.
                record.Target->OnTimeMultiplierChanged(oldT * local, t * local);
            });
        }
    }
    if (!Approximately(d, oldD)) {
        GlobalDropMultiplier = d;
        if (!silent) {
            ExtensionsCallbacks::Execute(OnGlobalDropMultiplierChanged, oldD, d);
            // The seed bonus changes further down, so this is still the former seed multiplier and
            // the step reports the drop change alone.
            const double seed = GlobalSeedMultiplier();
            ForEachFarmBackward([&](UpgradeableData& record) {
                const double local = record.LocalBonus.LocalDropMultiplier;
                record.Target->OnDropMultiplierChanged(seed * oldD * local, seed * d * local);
            });
        }
    }
    if (!Approximately(s, oldS)) {
        // Must be taken before GlobalSeedBonus is overwritten, or before and after would be the
        // same.
        const double before = GlobalSeedMultiplier();
        GlobalSeedBonus = s;
        if (silent) return;
        ExtensionsCallbacks::Execute(OnGlobalSeedBonusChanged, oldS, s);
        SeedMultiplierChanged(before, GlobalSeedMultiplier());
    }
}

void EntityFarmSettings::SeedMultiplierChanged(double before, double after) {
    // Serves both a changed seed bonus and a changed seed count; the new value must be in place
    // already, as the farms recompute from it.
    ExtensionsCallbacks::Execute(OnGlobalSeedMultiplierChanged, before, after);
    ForEachFarmBackward([&](UpgradeableData& record) {
        const double local = record.LocalBonus.LocalDropMultiplier;
        const double global = GlobalDropMultiplier;
        record.Target->OnDropMultiplierChanged(before * local * global, after * local * global);
    });
}

// ---- income totals ----

double EntityFarmSettings::TotalIncome() {
    double total = 0.0;
    ForEachFarmBackward([&](UpgradeableData& record) {
        // Idle farms are left out here, while TotalIncomeForBoiler counts them as if they were
        // running.
        if (record.Target->IsActive()) total += record.Target->IncomePerSecond();
    });
    // Rounded up once over the sum, so 0.4 and 0.3 per second show as 1.
    return std::ceil(total);
}

double EntityFarmSettings::TotalIncomeForBoiler() {
    double total = 0.0;
    ForEachFarmBackward([&](UpgradeableData& record) { total += record.Target->IncomePerSecond(); });
    return std::ceil(total);
}

double EntityFarmSettings::TotalIncomeForCalculations() {
    return TotalIncomeForBoiler();
}

double EntityFarmSettings::TotalCollected() {
    double total = 0.0;
    // A farm's count starts anew with each seed, so this sum can fall.
    ForEachFarmBackward([&](UpgradeableData& record) { total += record.Target->CoinsCollected(); });
    return total;
}

bool EntityFarmSettings::IsProduced(const ItemData* item) {
    bool produced = false;
    ForEachFarmBackward([&](UpgradeableData& record) { produced = produced || record.Target->Production() == item; });
    return produced;
}

// ---- applying upgrades ----

int32_t EntityFarmSettings::StoredLevel(int32_t key) {
    auto stored = UpgradeLevels.find(key);
    return stored == UpgradeLevels.end() ? 0 : stored->second;
}

bool EntityFarmSettings::ApplyUpgrade(const UpgradeCached* offer) {
    if (!offer) return false;
    // An offer with a target below 0 is for a global list, any other for the farm with that id.
    const std::string& name = offer->UpgradeName;
    const int32_t level = offer->UpgradeLevel;
    const auto skipping = [&](int32_t current) {
        engine::Log::Warning("Skipping upgrade levels from " + std::to_string(current) + " to " +
                             std::to_string(level));
    };
    if (offer->TargetID < 0) {
        const int32_t current = GetUpgradeLevel(name);
        // An offer below the stored level is outdated; refusing it keeps a step from being bought
        // twice.
        if (level < current) {
            engine::Log::Error("Trying to apply upgrade of lower level");
            return false;
        }
        // An offer that applied nothing must not be paid for.
        if (level == current) return ApplyNextUpgrade(name);
        skipping(current);
        SetUpgradeLevel(name, level);
        return true;
    }
    const auto farmId = static_cast<uint16_t>(offer->TargetID);
    const int32_t current = GetUpgradeLevel(name, farmId);
    if (level < current) {
        engine::Log::Error("Trying to apply upgrade of lower level");
        return false;
    }
    // The farm must be registered, because its bonus record has to take the step.
    IUpgradeable* farm = GetUpgradeableData(farmId);
    if (!farm) {
        engine::Log::Error("No upgradeable with id " + std::to_string(offer->TargetID) + " found!");
        return false;
    }
    if (level == current) return ApplyNextUpgrade(farm, name);
    skipping(current);
    SetUpgradeLevel(farm, name, level);
    return true;
}

bool EntityFarmSettings::ApplyNextUpgrade(IUpgradeable* farm, std::string_view name) {
    UpgradeableData* record = FindUpgradeableData(farm);
    // Also covers a null farm, so the calls on farm below need no check.
    if (!record) return false;
    const int32_t key = GetUpgradeId(name, farm->ID());
    const int32_t current = StoredLevel(key);
    const int32_t next = current + 1;
    Bonus& local = record->LocalBonus;
    // The values before the step decide which changes the farm is told of, and they form the
    // previous value in those calls.
    const float d0 = local.LocalDropMultiplier;
    const float t0 = local.LocalTimeMultiplier;
    const bool a0 = local.isAutomatized;
    UpgradeList* list = record->GetUpgradeList(name);
    if (!list) return false;
    // Counting the step of MaxLevel once more would raise the level past the cap.
    if (current >= list->MaxLevel) return false;
    // Adds just the new step to the bonus instead of rebuilding it. At level 2 this is the step
    // found for 2, evaluated with level 3.
    if (!AddToBonus(local, *list, next, next, farm->Tier(), farm->BaseIncome(), farm->Price())) return false;
    SetUpgradeLevel(list, key, next, true);

    // The farm is told after the level and bonus are in place, because it reads both through its
    // record.
    if (local.isAutomatized != a0) farm->OnAutomatized();
    if (!Approximately(local.LocalTimeMultiplier, t0))
        farm->OnTimeMultiplierChanged(t0 * GlobalTimeMultiplier, local.FinalTimeMultiplier());
    if (!Approximately(local.LocalDropMultiplier, d0))
        farm->OnDropMultiplierChanged(GlobalSeedMultiplier() * d0 * GlobalDropMultiplier, local.FinalDropMultiplier());
    ExtensionsCallbacks::Execute(OnUpgradeApplied, list->Name, static_cast<int32_t>(farm->ID()), next);
    return true;
}

bool EntityFarmSettings::ApplyNextUpgrade(std::string_view name) {
    EntityFarmSettings* settings = Instance();
    return ApplyNextUpgrade(settings ? settings->FindList(name) : nullptr, true);
}

bool EntityFarmSettings::ApplyNextUpgrade(UpgradeList* list, bool showReturnWindow) {
    if (!list) return false;
    const int32_t key = GetUpgradeId(list->Name);
    const int32_t current = StoredLevel(key);
    if (current >= list->MaxLevel) return false;
    const int32_t next = current + 1;
    // The bonus stays registered even when the list has no step to give.
    std::shared_ptr<Bonus> bonus = BonusGetOrNew(list->Name);
    if (!AddToBonus(*bonus, *list, next, next, 0, 0.0, 0.0)) return false;
    SetUpgradeLevel(list, key, next, showReturnWindow);
    // Folds the changed bonus into the global multipliers and informs the farms; until this call
    // the step has no effect on income.
    BonusApply(bonus);
    // The -1 stands for a global upgrade where a farm id would be.
    ExtensionsCallbacks::Execute(OnUpgradeApplied, list->Name, -1, next);
    return true;
}

void EntityFarmSettings::SetUpgradeLevel(UpgradeList* list, int32_t key, int32_t level, bool showReturnWindow) {
    // Level 0 is stored as no entry, which keeps it out of the saved record.
    if (level <= 0) {
        UpgradeLevels.erase(key);
        return;
    }
    // Read before the new level is written, as it tells which steps are passed.
    const int32_t old = StoredLevel(key);
    // A temporary list's level is not kept, so its one-time steps can be applied again. A key
    // without a list is stored as usual.
    if (!list || !list->IsTemporary()) UpgradeLevels[key] = level;
    // One-time effects run for each step passed: from level 2 to 5 these are the steps at 2, 3 and
    // 4. A lower or equal level runs none.
    for (int32_t passed = old; passed < level; ++passed)
        ApplyOneTimeBonus(list, passed, showReturnWindow);
}

void EntityFarmSettings::SetUpgradeLevel(IUpgradeable* farm, std::string_view name, int32_t level) {
    if (!farm) return;
    EntityFarmSettings* settings = Instance();
    SetUpgradeLevel(settings ? settings->FindList(name) : nullptr, GetUpgradeId(name, farm->ID()), level, true);
    // A jump over several levels rebuilds the bonus from the stored level instead of adding single
    // steps.
    if (UpgradeableData* record = FindUpgradeableData(farm)) RecalculateBonus(*record);
    ExtensionsCallbacks::Execute(OnUpgradeApplied, std::string(name), static_cast<int32_t>(farm->ID()), level);
}

void EntityFarmSettings::SetUpgradeLevel(std::string_view name, int32_t level) {
    EntityFarmSettings* settings = Instance();
    SetUpgradeLevel(settings ? settings->FindList(name) : nullptr, GetUpgradeId(name), level, true);
    // For an unknown list the rebuild gives null and BonusApply does nothing, though the level is
    // stored under the name's key.
    BonusApply(RecalculateBonus(name));
    ExtensionsCallbacks::Execute(OnUpgradeApplied, std::string(name), -1, level);
}

void EntityFarmSettings::ApplyOneTimeBonus(UpgradeList* list, int32_t level, bool showReturnWindow) {
    if (!list) return;
    // Other step types fall through both branches and do nothing here; AddToBonus handles the
    // lasting ones.
    Upgrade* step = FindValue(list->List, level);
    if (!step) return;
    if (step->Type == BonusType::OnceTimeSkip) {
        const auto hours = static_cast<float>(step->Multiplier.Evaluate(GetArguments(level, 0.0, 0.0, 0.0)));
        // The multiplier of this type counts hours: 0.5 gives 1800 seconds.
        const auto seconds = static_cast<int32_t>(std::nearbyint(hours * 3600.0f));
        // The size is read again on each pass, since a skip may raise events that change the list.
        for (size_t i = 0; i < UpgradeablesList.size(); ++i) {
            UpgradeableData& record = *UpgradeablesList[i];
            if (record.IsAlive()) record.Target->TimeSkip(seconds);
        }
        if (showReturnWindow) GUIManager::OpenWindow<UIReturnInterface>();
        return;
    }
    if (step->Type == BonusType::OnceQuickSeed) {
        Player* player = Player::Current();
        EntitiesController* registry = player ? player->Entities.Get() : nullptr;
        EntityMarket* market = registry ? registry->GetEntity<EntityMarket>() : nullptr;
        PlayerItems* items = player ? player->Items.Get() : nullptr;
        // The amount is what the market would give at this moment; without a market or a player's
        // items the step has no effect.
        if (market && items)
            items->AddItem(Item::CandyID(), market->GetCurrencyGained(), nullptr, PlayerItems::ProcessMethod::NoCheck,
                           DisplayType::Normal);
    }
}

void EntityFarmSettings::ClearNonPermanentGlobals() {
    if (EntityFarmSettings* settings = Instance()) {
        for (auto it = settings->Upgrades.rbegin(); it != settings->Upgrades.rend(); ++it) {
            if (it->IsPermanent()) continue;
            // Removes the global level; levels of single farms have keys of their own and stay.
            UpgradeLevels.erase(GetUpgradeId(it->Name));
            // Silent, so that the single recalculation after the loop covers all removed bonuses
            // at once.
            BonusRemove(it->Name, true);
        }
    }
    GlobalBonusesRecalculate(false);
}

void EntityFarmSettings::ClearNonParmanentUpgrades() {
    // Farm levels go through their records, then the global ones; a farm without a record is not
    // reached.
    for (size_t i = UpgradeablesList.size(); i-- > 0;)
        UpgradeablesList[i]->ClearUpgrades();
    ClearNonPermanentGlobals();
}

void EntityFarmSettings::ClearNonParmanentUpgrades(IUpgradeable* farm) {
    if (!farm) return;
    for (size_t i = UpgradeablesList.size(); i-- > 0;) {
        UpgradeableData& record = *UpgradeablesList[i];
        // Goes by id, so all live records with the farm's id are cleared.
        if (record.IsAlive() && record.Target->ID() == farm->ID()) record.ClearUpgrades();
    }
    // The market's harvest resets the town: the global levels go with the farm's.
    ClearNonPermanentGlobals();
}

const std::vector<engine::Ref<EntityFarm>>& EntityFarmSettings::Farms() {
    // Filled on first use and then kept while it has entries, so farms built later are missing
    // from it and entries may have lost their farm.
    if (farms.empty()) {
        Player* player = Player::Current();
        if (player && player->Entities)
            for (EntityFarm* farm : player->Entities->GetEntities<EntityFarm>())
                farms.emplace_back(farm);
    }
    return farms;
}

void EntityFarmSettings::AnimationXMult() {
    PlayerItems* items = CurrentItems();
    for (const engine::Ref<EntityFarm>& kept : Farms()) {
        EntityFarm* farm = kept.Get();
        if (!farm) continue;
        if (items)
            items->EffectPlay(Item::CoinID(), -0.5 * farm->CoinsStored, farm->ViewGameObject(), DisplayType::Popup,
                              false);
        Effects::Play(farm->ViewObjectWorldPosition(), "castSuccess");
    }
}

// ---- catch-up ----

void EntityFarmSettings::OnTickGlobal() {
    const int64_t now = Clocks::QuickTime;
    // Gaps of up to 2 ticks pass as an ordinary tick; from 3 on the missed time is replayed, so
    // that several cycles and ended bonuses count.
    const int64_t gap = now - timeBeforePause;
    // A farm's tick may raise events whose handlers sign farms off; the walk stays within the list.
    const auto eachFarmBackward = [](auto&& call) {
        for (size_t i = UpgradeablesList.size(); i-- > 0;) {
            if (i >= UpgradeablesList.size()) continue;
            UpgradeableData& record = *UpgradeablesList[i];
            if (record.IsAlive()) call(record);
        }
    };
    if (gap < 3) {
        eachFarmBackward([](UpgradeableData& record) { record.Target->OnTick(); });
    } else {
        // Built once with the global multipliers alone; the farms' own ones are multiplied in
        // below.
        const BonusTimetable table = GetBonusTimetable(timeBeforePause, now, nullptr);
        // The period objects are kept between catch-ups and resized to the table, which saves
        // allocating them anew.
        if (simulatedCopies_.size() > table.size()) simulatedCopies_.resize(table.size());
        while (simulatedCopies_.size() < table.size())
            simulatedCopies_.push_back(std::make_shared<BonusSimulated>());
        // The same copies are overwritten for each farm, so SimulateProduction must be done with
        // them when it returns.
        eachFarmBackward([&](UpgradeableData& record) {
            const double drop = record.LocalBonus.LocalDropMultiplier;
            const float time = record.LocalBonus.LocalTimeMultiplier;
            for (size_t i = 0; i < table.size(); ++i) {
                auto& copy = static_cast<BonusSimulated&>(*simulatedCopies_[i]);
                copy.finalDropMultiplier = table[i]->FinalDropMultiplier() * drop;
                copy.finalTimeMultiplier = table[i]->FinalTimeMultiplier() * time;
                copy.isAutomatized = false;
                copy.quickTimeEnd = table[i]->QuickTimeEnd();
            }
            record.Target->SimulateProduction(simulatedCopies_);
        });
    }
    // Moved on in both branches; otherwise the same gap would be credited again on the next tick.
    timeBeforePause = now;
    // Comes after the farms, because a bonus that ran out during the gap must still count up to
    // its end.
    RemoveTimedoutBonuses();
}

// Cuts the time between from and to at the ends of the timed bonuses. With a rain of drop 2 ending
// at 150 as the one bonus, 100 to 200 gives a period to 150 with drop 2 and one to 200 with drop
// 1, both times the seed multiplier.
BonusTimetable EntityFarmSettings::GetBonusTimetable(int64_t from, int64_t to, const IBonus* bonus) {
    BonusTimetable periods;
    if (from == to) return periods;
    double seed = GlobalSeedMultiplier();
    float localTime = 1.0f;
    // Null gives global values alone. The local multipliers are used and not the final ones, which
    // already contain the global values.
    if (const auto* own = dynamic_cast<const Bonus*>(bonus)) {
        seed *= own->LocalDropMultiplier;
        localTime = own->LocalTimeMultiplier;
    }
    float time = GlobalTimeMultiplier;
    float drop = GlobalDropMultiplier;
    // Relies on the ascending order of ends: each period starts where the one before it ended.
    for (const auto& timed : ActiveGlobalTimedBonuses) {
        const int64_t end = std::min(timed->quickTimeEnd, to);
        if (end < from) continue;
        periods.push_back(std::make_shared<BonusSimulated>(seed * drop, localTime * time, end));
        // An end cut to the limit means nothing is left after it.
        if (end == to) return periods;
        // From here on only the bonuses that outlast this end count.
        time = 1.0f;
        drop = 1.0f;
        for (const auto& active : ActiveGlobalBonuses) {
            // An untimed bonus has the end -1 and stays in force throughout. Two bonuses with the
            // same end make a second period of no length, which SimulatePeriods passes over.
            if (active->quickTimeEnd > 0 && active->quickTimeEnd <= end) continue;
            time *= active->LocalTimeMultiplier;
            drop *= active->LocalDropMultiplier;
        }
        from = end;
    }
    // The stretch after the last end, or the whole span when no timed bonus is active.
    if (from < to) periods.push_back(std::make_shared<BonusSimulated>(seed * drop, localTime * time, to));
    return periods;
}

BonusTimetable EntityFarmSettings::SinglePeriod(IBonus* bonus) {
    // Null gives an empty timetable, so nothing is credited. The caller must keep the bonus alive
    // while the timetable is in use.
    if (!bonus) return {};
    // Aliased on no owner: the entry points at the bonus without sharing its lifetime.
    return {std::shared_ptr<IBonus>(std::shared_ptr<IBonus>(), bonus)};
}

// ---- the profile's record ----

void EntityFarmSettings::OnLoaded(Player* /*player*/, bool /*firstLoad*/) {
    RemoveTimedoutBonuses();
}

JsonObjectPtr EntityFarmSettings::OnSerialize(Player* player) {
    auto record = std::make_shared<JsonObject>();
    record->Set("s", WritePairs(seedLevels, "i"));
    EntityFarmSettings* settings = Instance();
    // Saving also performs the daily reset when the date changes during play. It has to happen
    // before the levels are written below, or the record would bring back yesterday's.
    if (settings && player && player->IsDateChangedNow()) {
        bool daily = false;
        for (auto it = settings->Upgrades.rbegin(); it != settings->Upgrades.rend(); ++it) {
            if (it->Persistance != UpgradePersistance::ResetDaily) continue;
            // Farm levels of a daily list stay; only the global one goes.
            UpgradeLevels.erase(GetUpgradeId(it->Name));
            // With its level gone, the list's bonus is rebuilt as neutral.
            RecalculateBonus(it->Name);
            daily = true;
        }
        if (daily) GlobalBonusesRecalculate(false);
    }
    record->Set("u", WritePairs(UpgradeLevels, "k"));
    // Bonuses of upgrade lists are not saved here unless timed, since loading rebuilds them from
    // the levels.
    auto timed = std::make_shared<JsonArray>(static_cast<int32_t>(ActiveGlobalTimedBonuses.size()));
    for (const auto& bonus : ActiveGlobalTimedBonuses)
        timed->Add(bonus->Serialize());
    record->Set("b", timed);
    return record;
}

void EntityFarmSettings::OnDeserialize(Player* player, const AnyValue& stored) {
    // The state is shared, so the record of another player must not overwrite it.
    if (!player || !player->IsCurrent()) return;
    const bool dayChanged = player->IsDateChanged;
    // Reading replaces the state as a whole; leftovers would mix two profiles.
    GlobalBonusHash.clear();
    ActiveGlobalBonuses.clear();
    ActiveGlobalTimedBonuses.clear();
    UpgradeLevels.clear();
    // Destroys the records and with them the bonuses that registered farms point at, so farms must
    // subscribe again before they use UpgradeInfo.
    UpgradeablesList.clear();
    listedFarms_.clear();
    seedLevels.clear();

    JsonObjectPtr record = stored.RefAs<JsonObject>();
    // No record at all is fine and leaves everything empty; a value of another kind fails the
    // read.
    if (!record && !stored.IsNone()) throw std::runtime_error("the farm rules' record is not an object");
    ReadPairs(record, "s", "i", seedLevels);
    // The levels must be in before the loop below, which builds the bonuses from them.
    ReadPairs(record, "u", "k", UpgradeLevels);

    if (EntityFarmSettings* settings = Instance()) {
        for (auto it = settings->Upgrades.rbegin(); it != settings->Upgrades.rend(); ++it) {
            const int32_t key = GetUpgradeId(it->Name);
            // On a new day the daily list's global level is dropped before a bonus is built from
            // it.
            if (dayChanged && it->Persistance == UpgradePersistance::ResetDaily) {
                UpgradeLevels.erase(key);
            } else if (UpgradeLevels.contains(key)) {
                RecalculateBonus(it->Name);
            }
        }
    }

    // Read after the upgrade bonuses, so a saved timed bonus replaces one of the same name.
    if (JsonArrayPtr timed = JSONHelper::Get<JsonArrayPtr>(record, "b", nullptr)) {
        for (const AnyValue& element : *timed) {
            JsonObjectPtr data = element.RefAs<JsonObject>();
            if (!data) throw std::runtime_error("an element of \"b\" is not an object");
            auto bonus = std::make_shared<Bonus>();
            bonus->Deserialize(data);
            // One bonus per name: the one read replaces any of its name, in the lists as well.
            if (std::shared_ptr<Bonus> replaced = BonusGet(bonus->Name)) {
                std::erase(ActiveGlobalBonuses, replaced);
                std::erase(ActiveGlobalTimedBonuses, replaced);
            }
            GlobalBonusHash[bonus->Name] = bonus;
            ActiveGlobalBonuses.push_back(bonus);
            ActiveGlobalTimedBonuses.push_back(bonus);
        }
        // The saved order is not relied on, as the timetable needs the earliest end first.
        std::stable_sort(ActiveGlobalTimedBonuses.begin(), ActiveGlobalTimedBonuses.end(),
                         [](const auto& a, const auto& b) { return SortBonuses(*a, *b) < 0; });
    }
    // No farm is registered yet: the values are set without telling anyone.
    GlobalBonusesRecalculate(true);
}

// ---- seeds ----

bool EntityFarmSettings::IsSeedUnlocked(const ItemData* item) {
    // Having an entry is what unlocks a seed, even at level 0; a locked seed has none.
    return item && seedLevels.contains(item->id);
}

bool EntityFarmSettings::IsSeedUnlocked(const ItemData* item, const EntityFarm* farm) {
    // A farm's default seed is always available to it.
    if (item && farm && farm->ItemDefault() == item) return true;
    return IsSeedUnlocked(item);
}

void EntityFarmSettings::SetSeedUnlocked(const ItemData* item) {
    if (!item || IsSeedUnlocked(item)) return;
    // An entry of level 0 marks the seed unlocked, and the event goes out after it is stored so
    // that handlers see it.
    seedLevels[item->id] = 0;
    ExtensionsCallbacks::Execute(OnSeedLevelChanged, const_cast<ItemData*>(item), 0);
}

int32_t EntityFarmSettings::GetSeedLevel(const ItemData* item, int32_t levelIfLocked) {
    // The caller chooses the value for a locked seed, which tells it apart from an unlocked one at
    // level 0.
    if (!item) return levelIfLocked;
    auto found = seedLevels.find(item->id);
    return found == seedLevels.end() ? levelIfLocked : found->second;
}

int32_t EntityFarmSettings::GetSeedRarity(const ItemData* item) {
    if (!item) return 0;
    const EntityFarmSettings* settings = Instance();
    const uint32_t bits = static_cast<uint32_t>(item->TagMask & (settings ? settings->RarityMask : 0));
    // Without a rarity bit the logarithm has no value; such a seed counts as the most common.
    if (bits == 0) return 0;
    // Gives the position of the highest rarity bit: mask 7 and tags 12 leave 4, which is rarity 2,
    // and 6 also gives 2 because the fraction is cut off.
    return static_cast<int32_t>(std::log2(static_cast<float>(bits)));
}

double EntityFarmSettings::GetSeedExp(const ItemData* item) {
    // A seed's experience is the number of its items the player holds; CheckSeedLevel spends them
    // on a level.
    return item ? CurrentCount(item->id) : 0.0;
}

double EntityFarmSettings::GetSeedsToLevel(const ItemData* item) {
    return GetSeedsToLevel(GetSeedLevel(item, 0));
}

double EntityFarmSettings::GetSeedsToLevel(int32_t level) {
    EntityFarmSettings* settings = Instance();
    if (!settings) return 0.0;
    const Expression::Arg args[] = {{"L", static_cast<double>(level)}};
    return settings->SeedsForLevelUp.Evaluate(args);
}

double EntityFarmSettings::GetSeedMultiplier(const ItemData* item) {
    return GetSeedMultiplier(GetSeedLevel(item, 0), GetSeedRarity(item));
}

double EntityFarmSettings::GetSeedMultiplier(int32_t level, int32_t rarity) {
    EntityFarmSettings* settings = Instance();
    // Without the rules the multiplier is neutral, so income does not drop to 0.
    if (!settings) return 1.0;
    const Expression::Arg args[] = {{"L", static_cast<double>(level)}, {"RAR", static_cast<double>(rarity)}};
    return settings->SeedLevelMultiplier.Evaluate(args);
}

void EntityFarmSettings::CheckSeedLevel(int32_t id, double change, engine::Object* source) {
    // Losses do not matter here, and this also stops the removal further down from starting
    // another round.
    if (change <= 0.0) return;
    ItemData* item = Item::Get(id);
    if (!IsSeedItem(item)) return;
    // The first item of a seed unlocks it at level 0, and the same gain may already pay for level
    // 1.
    const bool first = !seedLevels.contains(id);
    if (first) seedLevels[id] = 0;
    // Taken for the present level, before it rises, and this amount is then removed. With 5
    // needed, a first gain of 3 gives level 0; when the count reaches 6, the level becomes 1 and 1
    // seed stays.
    const double need = GetSeedsToLevel(item);
    // -1 means no level to report; a first gain reports at least 0.
    int32_t reached = first ? 0 : -1;
    if (need <= CurrentCount(id)) {
        reached = ++seedLevels[id];
        // This removal is a change of its own, which the handler ignores: one level per gain.
        if (PlayerItems* items = CurrentItems()) items->RemoveItem(id, need, source, DisplayType::Hidden);
    }
    // The level event comes before the unlock event, so handlers of the latter find the level
    // settled.
    if (reached >= 0) ExtensionsCallbacks::Execute(OnSeedLevelChanged, item, reached);
    if (first) ExtensionsCallbacks::Execute(OnSeedUnlocked, item);
}

void EntityFarmSettings::OnSeedCountChanged(int32_t id, double /*change*/, engine::Object* /*source*/) {
    const EntityFarmSettings* settings = Instance();
    if (!settings || id != settings->SeedItem) return;
    // Computed with the former count, so it must come before CurrentSeedCount changes.
    const double before = GlobalSeedMultiplier();
    CurrentSeedCount = CurrentCount(settings->SeedItem);
    // Every farm hears of it even when the count stayed the same.
    SeedMultiplierChanged(before, GlobalSeedMultiplier());
}

void EntityFarmSettings::InitSeedCount() {
    const EntityFarmSettings* settings = Instance();
    // Takes the count after the items are read, without telling the farms; later changes go
    // through OnSeedCountChanged.
    if (settings) CurrentSeedCount = CurrentCount(settings->SeedItem);
}
