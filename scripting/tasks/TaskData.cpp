/*
 * Turns a template's weighted request and reward lists into quests with counted tasks and rewards.
 * Run drives it: it evaluates the settings' formulas, has a WeightedList parse its groups into a
 * ParsedList of candidates laid end to end by weight, draws from that while ParsedList::Use
 * narrows it, then works out counts and rewards. Weights calculated without custom arguments are
 * kept in a shared cache, whose slots an item update event resets. Parsed candidates point at the
 * groups of the list that made them, so those groups must stay in place while a parse is in use.
 */
#include "scripting/tasks/TaskData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/reflect/ClassRegistry.h"
#include "engine/time/Random.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/Extensions.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "scripting/tasks/QuestInfo.h"

REGISTER_CLASS(TaskData, DatabaseEntry<>)

namespace {

using ArgList = Expression::ArgList;

// A count, an amount, a weight, a chance or a budget that is no finite number counts as a failed formula: 0.
double Finite(double value) {
    return std::isfinite(value) ? value : 0.0;
}

// Narrowed to single precision and rounded half to even; what is not finite, or below 0, gives no positions.
int PositionCount(double value) {
    const float narrowed = static_cast<float>(value);
    if (!std::isfinite(narrowed) || narrowed < 0.0f) return 0;
    const float rounded = std::nearbyint(narrowed);
    // The cap keeps the cast within int's range, outside which it would be undefined: 2.5 gives 2,
    // 3.5 gives 4 and 5e9 gives 1000000.
    constexpr float kMost = 1.0e6f;
    return rounded > kMost ? static_cast<int>(kMost) : static_cast<int>(rounded);
}

double RoundHalfEven(double value) {
    return std::nearbyint(value);
}

void Append(ArgList& to, const ArgList* list) {
    if (list) to.insert(to.end(), list->begin(), list->end());
}

double Evaluate(Expression& formula, const ArgList& args) {
    return formula.Evaluate(std::span<const Expression::Arg>(args));
}

// The group's arguments, the item's, then each extra list; absent ones are skipped.
double EvaluateLists(Expression& formula, const ArgList* group, const ArgList* item, TaskData::Lists extra) {
    ArgList args;
    Append(args, group);
    Append(args, item);
    for (const ArgList* list : extra)
        Append(args, list);
    return Evaluate(formula, args);
}

PlayerItems* CurrentItems() {
    Player* player = Player::Current();
    return player ? player->Items.Get() : nullptr;
}

// The settings of a template outside any database.
TaskCategorySettings& LooseSettings() {
    static TaskCategorySettings settings;
    return settings;
}

bool weightResetSubscribed = false;
Callback<void(Player*, int32_t, double)>::Token weightResetToken;

}  // namespace

// ---- Groups and limitations ----

std::vector<ItemData*> TaskData::WeightedItems::GetItems() const {
    // An entry names one item or stands for the items the database returns for its tag masks. An
    // item covered by two entries is listed twice, and Parse then gives it two candidates.
    std::vector<ItemData*> items;
    ItemDatabase* database = ItemDatabase::instance();
    for (const TagItem& entry : Items) {
        if (entry.Item) {
            items.push_back(entry.Item.Get());
        } else if (database) {
            for (const engine::Ref<ItemData>& item : database->GetByTag(entry.TagMask, entry.TagMaskNegate))
                if (item) items.push_back(item.Get());
        }
    }
    return items;
}

const ItemDatabase::ItemList& TaskData::WeightedList::Limitation::GetItems() const {
    // The function returns a reference, so the answer without a database has to be a list that
    // outlives the call.
    static const ItemDatabase::ItemList none;
    ItemDatabase* database = ItemDatabase::instance();
    return database ? database->GetByTag(TagMask, TagMaskNegate) : none;
}

bool TaskData::WeightedList::LimitationParsed::Contains(const ItemData* item) const {
    if (!Items) return false;
    return std::any_of(Items->begin(), Items->end(),
                       [item](const engine::Ref<ItemData>& entry) { return entry.Get() == item; });
}

// ---- Parsed lists ----

TaskData::WeightedList::ParsedList::ParsedList(const ParsedList& other)
    : List(other.List), MaxWeight(other.MaxWeight), AllowDuplicates(other.AllowDuplicates) {
    Limitations.reserve(other.Limitations.size());
    const double level = ReferenceLevel();
    for (const LimitationParsed& limitation : other.Limitations) {
        LimitationParsed copy = limitation;
        // The copy starts from a count evaluated at the current level, not from what Use has left
        // in the other list. A limitation without an owner has no formula and keeps the copied
        // count.
        if (copy.Owner) copy.MaxCount = Finite(copy.Owner->MaxCount.Evaluate({{"L", level}}));
        Limitations.push_back(copy);
    }
}

// Accounts for one draw: lowers the limitations that cover the item and the allowance of its
// group, then removes the candidates no longer allowed. The picked pointer must point into List,
// because the candidate is recognised by its address, and must not be used afterwards, since its
// element may be erased.
void TaskData::WeightedList::ParsedList::Use(const WeightedItem* picked) {
    if (!picked) return;
    const WeightedItems* group = picked->SourceList;
    const ItemData* item = picked->Item;
    for (LimitationParsed& limitation : Limitations)
        if (limitation.Contains(item)) limitation.MaxCount -= 1.0;
    // From the back, so a removal never moves a candidate still to be looked at, the picked one included.
    for (size_t k = List.size(); k-- > 0;) {
        WeightedItem& candidate = List[k];
        const bool isPicked = &candidate == picked;
        // MaxCount is the allowance of the whole group, repeated in each candidate and lowered in
        // step. With 2, the first draw leaves 1 and the others stay; the second leaves 0 and the
        // group's remaining candidates go.
        if (candidate.SourceList == group) candidate.MaxCount = static_cast<int16_t>(candidate.MaxCount - 1);
        bool blocked = false;
        for (auto at = Limitations.rbegin(); at != Limitations.rend() && !blocked; ++at)
            blocked = at->MaxCount <= 0.0 && at->Contains(candidate.Item);
        // The drawn candidate leaves the list unless its group allows duplicates; then it can come
        // up again until the allowance or a limitation stops it.
        const bool spent = isPicked && !(group && group->AllowDuplicates);
        if (!spent && candidate.MaxCount >= 1 && !blocked) continue;
        const double weight = candidate.Weight;
        // Later ranges slide down so that no gap is left for a draw to land in. Weights 2, 3 and 5
        // have the ranges 0-2, 2-5 and 5-10; removing the second moves the third to 2-7 and
        // MaxWeight to 7.
        MaxWeight -= weight;
        for (size_t j = k + 1; j < List.size(); ++j) {
            List[j].WeightLeft -= weight;
            List[j].WeightRight -= weight;
        }
        List.erase(List.begin() + static_cast<std::ptrdiff_t>(k));
    }
    // The loop has removed the candidates these limitations cover, so they have nothing left to
    // block.
    std::erase_if(Limitations, [](const LimitationParsed& limitation) { return limitation.MaxCount <= 0.0; });
}

// ---- Weighted lists ----

TaskData::WeightedList::WeightedList(const WeightedList& other)
    : CheckItemLevels(other.CheckItemLevels), SourceList(other.SourceList), Limitations(other.Limitations) {}

TaskData::WeightedList& TaskData::WeightedList::operator=(const WeightedList& other) {
    if (this == &other) return *this;
    CheckItemLevels = other.CheckItemLevels;
    SourceList = other.SourceList;
    Limitations = other.Limitations;
    // The parses are dropped instead of copied: their candidates point into SourceList and their
    // limitations into Limitations, and both have just been replaced.
    levelParsed = -1;
    defaultList.reset();
    formulaParse_.reset();
    return *this;
}

// Builds the candidates for the current level, weighted by the group's own weight when plain and
// by the formula otherwise. A null weightFormula is allowed only when plain. The ranges rise in
// list order, which the binary search in FindRandom relies on.
TaskData::WeightedList::ParsedList TaskData::WeightedList::Parse(Expression* weightFormula, const ArgList* custom,
                                                                 bool plain) {
    const int32_t level = ReferenceLevel();
    levelParsed = level;
    Player* player = Player::Current();
    ParsedList parsed;
    double total = 0.0;
    for (const WeightedItems& group : SourceList) {
        if (group.minLevel > level) continue;
        for (ItemData* item : group.GetItems()) {
            if (CheckItemLevels && !item->CanBeProduced(player)) continue;
            double weight = group.Weight;
            if (!plain)
                weight = custom ? CalculateWeight(*weightFormula, item, group, *custom)
                                : CalculateWeight(*weightFormula, item, group);
            // Each range needs a positive width: a negative weight would make the ends run
            // backwards, and one that is not finite would spoil the total. A failed formula
            // arrives as 0 and drops its item here.
            if (!std::isfinite(weight) || weight <= 0.0) continue;
            WeightedItem candidate;
            candidate.Item = item;
            candidate.SourceList = &group;
            candidate.Weight = weight;
            candidate.MaxCount = group.MaxCount;
            candidate.WeightLeft = total;
            candidate.WeightRight = total + weight;
            parsed.List.push_back(std::move(candidate));
            total += weight;
        }
    }
    parsed.MaxWeight = total;
    parsed.Limitations.reserve(Limitations.size());
    for (Limitation& limitation : Limitations) {
        const double count = Finite(limitation.MaxCount.Evaluate({{"L", static_cast<double>(level)}}));
        parsed.Limitations.push_back({&limitation, &limitation.GetItems(), count});
    }
    return parsed;
}

TaskData::WeightedList::ParsedList TaskData::WeightedList::ParseList(Expression* weightFormula, const ArgList* custom) {
    // Checked before the formula branch, because Parse sets levelParsed and a default list from
    // another level would then pass for current.
    if (levelParsed != ReferenceLevel()) defaultList.reset();
    if (weightFormula && weightFormula->IsDefined()) return Parse(weightFormula, custom, false);
    if (!defaultList) defaultList = std::make_shared<ParsedList>(Parse(nullptr, nullptr, true));
    // The caller narrows its own copy with Use, so the stored default list stays whole for the
    // next one.
    return ParsedList(*defaultList);
}

TaskData::WeightedList::ParsedList& TaskData::WeightedList::StoredParse(Expression* weightFormula) {
    if (weightFormula && weightFormula->IsDefined()) {
        // Parsed anew at each call, since formula weights can follow the player's stock. It is
        // stored so that the returned reference outlives the call; the next call with a defined
        // formula replaces it.
        formulaParse_ = std::make_shared<ParsedList>(Parse(weightFormula, nullptr, false));
        return *formulaParse_;
    }
    if (levelParsed != ReferenceLevel()) defaultList.reset();
    if (!defaultList) defaultList = std::make_shared<ParsedList>(Parse(nullptr, nullptr, true));
    return *defaultList;
}

// Lists what the groups can offer regardless of weight, minLevel and limitations. An item found in
// two groups appears twice.
std::vector<ItemData*> TaskData::WeightedList::GetItems() const {
    Player* player = Player::Current();
    std::vector<ItemData*> items;
    for (const WeightedItems& group : SourceList)
        for (ItemData* item : group.GetItems())
            if (!CheckItemLevels || item->CanBeProduced(player)) items.push_back(item);
    return items;
}

// Scales a random number to MaxWeight and finds the first candidate whose right end lies beyond
// that point, so a candidate's chance follows its weight. With the ranges 0-2, 2-5 and 5-10, a
// value of 0.5 gives the point 5; the second range ends there and not beyond, so the third
// candidate is drawn.
TaskData::WeightedItem* TaskData::WeightedList::FindRandom(ParsedList& parsed) {
    if (parsed.List.empty()) return nullptr;
    const float r = engine::Random::Value();
    const double point = parsed.MaxWeight * static_cast<double>(r);
    // Starting at the last index means that a point at or past the final end, as rounding in the
    // sums can cause, still gives the last candidate.
    size_t low = 0, high = parsed.List.size() - 1;
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (parsed.List[middle].WeightRight > point)
            high = middle;
        else
            low = middle + 1;
    }
    return &parsed.List[low];
}

TaskData::WeightedItem* TaskData::WeightedList::Find(ParsedList& parsed, const ItemData* item) {
    for (WeightedItem& candidate : parsed.List)
        if (candidate.Item == item) return &candidate;
    return nullptr;
}

double TaskData::WeightedList::GetTotalWeight(Expression* weightFormula) {
    return StoredParse(weightFormula).MaxWeight;
}

ItemData* TaskData::WeightedList::FindRandom(Expression* weightFormula) {
    WeightedItem* picked = FindRandom(StoredParse(weightFormula));
    return picked ? picked->Item : nullptr;
}

// The result points into the stored parse and is lost when that parse is replaced, so use it
// before asking this list again.
TaskData::WeightedItem* TaskData::WeightedList::Find(const ItemData* item, Expression* weightFormula) {
    return Find(StoredParse(weightFormula), item);
}

// ---- Formula helpers ----

int32_t TaskData::ReferenceLevel() {
    Player* player = Player::Current();
    // Without a player, formulas and group levels are judged as at level 1.
    return player ? player->level() : 1;
}

ArgList TaskData::GetItemInfo(const ::Item& item) {
    const ItemData* data = item.Data();
    return {{"l", data ? static_cast<double>(data->Level) : 0.0},
            {"L", static_cast<double>(ReferenceLevel())},
            {"P", data ? data->BasicPrice : 0.0},
            {"E", data ? data->ExpOnUse : 0.0},
            {"C", item.Count()}};
}

// Here "C" is the player's stock of the item, while the overload for an item record gives the
// count in that record. Run uses this one for task and reward counts and the other for currency
// amounts. Without a player's items "C" and "A" are 0.
ArgList TaskData::GetItemInfo(const ItemData* item) {
    PlayerItems* items = CurrentItems();
    const int32_t id = item ? item->id : -1;
    return {{"l", item ? static_cast<double>(item->Level) : 0.0},
            {"L", static_cast<double>(ReferenceLevel())},
            {"P", item ? item->BasicPrice : 0.0},
            {"E", item ? item->ExpOnUse : 0.0},
            {"C", items ? items->ItemCount(id) : 0.0},
            {"A", items ? items->GetItemRequested(id) : 0.0},
            {"FL", static_cast<double>(EntityFarmSettings::GetSeedLevel(item, -1))}};
}

double TaskData::CalculateForItem(Expression& formula, const ::Item& item, const WeightedItems* group, Lists extra) {
    const ArgList info = GetItemInfo(item);
    return EvaluateLists(formula, group ? &group->Arguments : nullptr, &info, extra);
}

double TaskData::CalculateForItem(Expression& formula, const ItemData* item, const WeightedItems* group, Lists extra) {
    const ArgList info = GetItemInfo(item);
    return EvaluateLists(formula, group ? &group->Arguments : nullptr, &info, extra);
}

double TaskData::Calculate(Expression& formula, const WeightedItems* group, Lists extra) {
    return EvaluateLists(formula, group ? &group->Arguments : nullptr, nullptr, extra);
}

double TaskData::Calculate(Expression& formula, Lists extra) {
    return EvaluateLists(formula, nullptr, nullptr, extra);
}

double TaskData::WeightFromList(Expression& formula, const ItemData* item, const WeightedItems& group,
                                const ArgList* custom) {
    ArgList args = group.Arguments;
    Append(args, custom);
    PlayerItems* items = CurrentItems();
    const int32_t id = item ? item->id : -1;
    // "W" hands the formula the group's authored weight, so that it can adjust that weight instead
    // of replacing it.
    args.insert(args.end(), {{"W", group.Weight},
                             {"l", item ? static_cast<double>(item->Level) : 0.0},
                             {"C", items ? items->ItemCount(id) : 0.0},
                             {"A", items ? items->GetItemRequested(id) : 0.0},
                             {"L", static_cast<double>(ReferenceLevel())},
                             {"FL", static_cast<double>(EntityFarmSettings::GetSeedLevel(item, -1))}});
    return Finite(Evaluate(formula, args));
}

// Looks the weight up by formula and item id and calculates it on a miss. The subscription comes
// first, so that no slot is filled without the event that resets it.
double TaskData::CalculateWeight(Expression& formula, const ItemData* item, const WeightedItems& group) {
    SubscribeWeightReset();
    std::vector<double>& cache = weightCaches[&formula];
    if (cache.empty()) {
        ItemDatabase* database = ItemDatabase::instance();
        // There is a slot for each id from 0 to MaxID, 121 of them for a MaxID of 120, and -1
        // marks one not yet calculated. Without a database the cache stays empty and the weight is
        // calculated at each call.
        cache.assign(database ? static_cast<size_t>(database->MaxID()) + 1 : 0, -1.0);
    }
    const int32_t id = item ? item->id : -1;
    const bool inside = id >= 0 && static_cast<size_t>(id) < cache.size();
    if (inside && cache[static_cast<size_t>(id)] >= 0.0) return cache[static_cast<size_t>(id)];
    const double weight = WeightFromList(formula, item, group, nullptr);
    if (inside) cache[static_cast<size_t>(id)] = weight;
    return weight;
}

// Custom arguments change from caller to caller, so this result neither comes from the cache nor
// goes into it.
double TaskData::CalculateWeight(Expression& formula, const ItemData* item, const WeightedItems& group,
                                 const ArgList& custom) {
    SubscribeWeightReset();
    return WeightFromList(formula, item, group, &custom);
}

void TaskData::SubscribeWeightReset() {
    if (weightResetSubscribed) return;
    weightResetSubscribed = true;
    weightResetToken = PlayerItems::ItemsUpdatedEventGlobal.Subscribe([](Player*, int32_t id, double) {
        // The formulas can read the player's stock of the item, so a change makes its slot out of
        // date under each formula. Slots of other items keep their weights.
        for (auto& [formula, cache] : weightCaches)
            if (id >= 0 && static_cast<size_t>(id) < cache.size()) cache[static_cast<size_t>(id)] = -1.0;
    });
}

// Clearing the flag along with the subscription lets the next CalculateWeight subscribe again;
// left set, it would leave the new caches without resets.
void TaskData::ResetWeightCaches() {
    weightCaches.clear();
    if (weightResetSubscribed) PlayerItems::ItemsUpdatedEventGlobal.Unsubscribe(weightResetToken);
    weightResetSubscribed = false;
    weightResetToken = {};
}

// ---- The template ----

PremadeQuest TaskData::NewPremade() {
    PremadeQuest quest;
    quest.ID = static_cast<int16_t>(premadeQuestMaxID + 1);
    quest.OwnerID = id;
    // The highest id moves on at once, so two calls in a row give different ids even if the first
    // quest is never added to PremadeQuests.
    premadeQuestMaxID = quest.ID;
    return quest;
}

void TaskData::OnAfterDeserialize() {
    // QuestInfo::Owner and ComplexID work from OwnerID, so a quest authored without one takes this
    // template's id. An owner already set is kept.
    for (PremadeQuest& quest : PremadeQuests)
        if (quest.OwnerID < 0) quest.OwnerID = id;
}

// ---- Generation ----

namespace {

using ParsedList = TaskData::WeightedList::ParsedList;
using WeightedItem = TaskData::WeightedItem;

// Draws candidates until `count` are chosen or the list is empty. Every draw narrows the list; a candidate that
// would overrun the budget is passed over but stays used up, so a smaller one may still fit.
std::vector<WeightedItem> ChoosePositions(ParsedList& parsed, float budget, int count, float& used) {
    std::vector<WeightedItem> chosen;
    // The loop ends even when duplicates are allowed and nothing fits, because each draw lowers
    // its group's allowance until the list is empty.
    while (static_cast<int>(chosen.size()) < count) {
        WeightedItem* drawn = TaskData::WeightedList::FindRandom(parsed);
        if (!drawn) break;
        // Copied before Use, which may erase the element that drawn points to.
        WeightedItem picked = *drawn;
        parsed.Use(drawn);
        const float next = used + picked.SourceList->Size;
        // With a budget of 5 and 3 already used, a size of 3 would make 6 and is passed over,
        // while a later size of 2 still fits exactly.
        if (next > budget) continue;
        chosen.push_back(std::move(picked));
        used = next;
    }
    return chosen;
}

}  // namespace

std::shared_ptr<QuestInfo> TaskData::Generate(const ArgList* customArguments) {
    std::vector<std::shared_ptr<QuestInfo>> quests = Run(nullptr, false, customArguments);
    // Without a target there is a quest even when no position was chosen; its task list is then
    // empty.
    return quests.empty() ? nullptr : quests.front();
}

std::shared_ptr<QuestInfo> TaskData::Generate(const ItemData* target, const ArgList* customArguments) {
    if (!target) return Generate(customArguments);
    std::vector<std::shared_ptr<QuestInfo>> quests = Run(target, false, customArguments);
    // Null when the target is not among the parsed candidates.
    return quests.empty() ? nullptr : quests.front();
}

std::vector<std::shared_ptr<QuestInfo>> TaskData::GenerateMulti(const ItemData* target,
                                                                const ArgList* customArguments) {
    return Run(target, true, customArguments);
}

// Generates in a fixed sequence: positions first, then their counts, then rewards per group, and
// last the quests. Counts need the total size of all chosen positions, and currency amounts need
// the final counts, so these steps cannot change places.
std::vector<std::shared_ptr<QuestInfo>> TaskData::Run(const ItemData* target, bool separate, const ArgList* custom) {
    const std::shared_ptr<TaskCategorySettings> settings = Settings();
    TaskCategorySettings& K = settings ? *settings : LooseSettings();
    const double level = ReferenceLevel();

    // The common arguments: the template's, the caller's, one "R" for the whole generation, and "L".
    ArgList common = Arguments;
    Append(common, custom);
    common.emplace_back("R", static_cast<double>(engine::Random::Value()));
    common.emplace_back("L", level);

    const double PF = Finite(Calculate(K.TaskPrice, {&common}));
    const auto budget = static_cast<float>(Finite(Calculate(K.TaskSize, {&common})));
    const int positionsMax = PositionCount(Calculate(K.TaskPositionsMax, {&common}));

    ParsedList requests = RequestList.ParseList(&K.TaskWeightFormula, custom);

    auto makeRequest = [&K](const WeightedItem& candidate) {
        // The count of 0 is a placeholder until setCount runs. Both prices begin as the item's
        // basic price and are replaced only where the settings define a formula.
        TempItem position{::Item(candidate.Item, 0.0), candidate, candidate.Item->BasicPrice,
                          candidate.Item->BasicPrice};
        if (K.TaskPositionPrice.IsDefined())
            position.CalculatedPriceTask =
                static_cast<float>(Evaluate(K.TaskPositionPrice, GetItemInfo(candidate.Item)));
        if (K.RewardPositionPrice.IsDefined())
            position.CalculatedPriceReward = Evaluate(K.RewardPositionPrice, GetItemInfo(candidate.Item));
        return position;
    };

    std::vector<TempItem> positions;
    float used = 0.0f;
    if (target) {
        // A target takes the place of the draw: it becomes the single position, whatever the
        // budget and the position limit say. It must still have passed Parse, so an item ruled out
        // by level or weight gives no quest.
        const WeightedItem* candidate = WeightedList::Find(requests, target);
        if (!candidate) return {};
        positions.push_back(makeRequest(*candidate));
        used = candidate->SourceList->Size;
    } else {
        for (const WeightedItem& candidate : ChoosePositions(requests, budget, positionsMax, used))
            positions.push_back(makeRequest(candidate));
    }

    // Counts: a position's count that strays from its expectation moves the total size, and every earlier
    // position is counted again against the new total.
    auto setCount = [&](TempItem& position, float totalSize) {
        // "r" is drawn anew at each call, so a position counted again may get another count even
        // if the total size has hardly moved.
        const ArgList extra{{"PF", PF},
                            {"S", static_cast<double>(position.Source.SourceList->Size)},
                            {"SF", static_cast<double>(totalSize)},
                            {"P", position.CalculatedPriceTask},
                            {"r", static_cast<double>(engine::Random::Value())}};
        const double count = std::max(1.0, Finite(CalculateForItem(K.TaskItemCount, position.Source.Item,
                                                                   position.Source.SourceList, {&common, &extra})));
        position.Item = ::Item(position.Source.Item, count);
        return count;
    };
    for (size_t i = 0; i < positions.size(); ++i) {
        const float size = positions[i].Source.SourceList->Size;
        const double divisor = positions[i].CalculatedPriceTask * static_cast<double>(used);
        const double count = setCount(positions[i], used);
        // Without a price there is nothing to expect: the count stands as it is and the sizes stay.
        if (!(divisor > 0.0) || !std::isfinite(divisor)) continue;
        // With PF 100, a size of 1, a price of 10 and a total size of 2, the expected count is 100
        // * 1 / (10 * 2) = 5.
        const double raw = PF * static_cast<double>(size) / divisor;
        if (!std::isfinite(raw)) continue;
        const double expected = std::max(1.0, RoundHalfEven(raw));
        if (std::fabs(count - expected) <= 0.2) continue;
        const auto share = static_cast<float>((count - expected) / expected);
        // A count of 8 against an expected 5 is a share of 0.6, so a size of 1 raises a total of 2
        // to 2.6; a count below the expected one lowers the total.
        used = used + size * share;
        // These recounts do not feed back into the total, so the pass over the positions ends
        // after one round.
        for (size_t j = i; j-- > 0;)
            setCount(positions[j], used);
    }

    // One reward group of all positions, or one per position.
    std::vector<std::vector<size_t>> groups;
    if (separate) {
        for (size_t i = 0; i < positions.size(); ++i)
            groups.push_back({i});
    } else {
        // The group is made even when there are no positions, because the single quest takes
        // groupRewards.front() later.
        groups.emplace_back();
        for (size_t i = 0; i < positions.size(); ++i)
            groups.back().push_back(i);
    }

    ItemDatabase* items = ItemDatabase::instance();
    const int32_t basicCurrency = items ? items->basicCurrencyId() : -1;
    std::vector<QuestInfo::RewardList> groupRewards;
    for (const std::vector<size_t>& group : groups) {
        QuestInfo::RewardList& rewards = groupRewards.emplace_back();
        std::vector<double> amounts(K.CurrencyRewards.size(), 0.0);
        for (size_t index : group) {
            // The amounts are summed over the group's positions, and position.Item brings its
            // final count as "C".
            const TempItem& position = positions[index];
            for (size_t e = amounts.size(); e-- > 0;)
                amounts[e] += Finite(CalculateForItem(K.CurrencyRewards[e].PriceFormula, position.Item,
                                                      position.Source.SourceList, {&common}));
        }
        double coins = 0.0;
        bool coinsSet = false;
        for (size_t e = 0; e < amounts.size(); ++e) {
            const TaskCurrencyReward& currency = K.CurrencyRewards[e];
            const int32_t currencyId = currency.Type ? currency.Type->id : -1;
            // Each part is finite, but their sum can still overflow.
            if (!std::isfinite(amounts[e])) amounts[e] = 0.0;
            if (amounts[e] > 0.0) rewards.emplace_back(currencyId, amounts[e], currency.Visibility);
            // The first entry in the basic currency sets the coins, even with an amount of 0. The
            // test for a valid id keeps an entry without a type from matching when there is no
            // database and both ids are -1.
            if (!coinsSet && currencyId >= 0 && currencyId == basicCurrency) {
                coins = amounts[e];
                coinsSet = true;
            }
        }

        const ArgList chanceArgs{{"P", coins}, {"PF", PF}};
        const double chance = Calculate(K.ItemDropProbability, {&common, &chanceArgs});
        // With a chance of 0.3 a roll of 0.25 brings item rewards, while 0.5 leaves the group with
        // its currency rewards alone.
        const float roll = engine::Random::Value();
        // A chance that is no number gives nothing, even to a roll of 0.
        if (!std::isfinite(chance) || roll > static_cast<float>(chance)) continue;
        const auto rewardBudget = static_cast<float>(Finite(Calculate(K.RewardSize, {&common})));
        const int rewardsMax = PositionCount(Calculate(K.RewardPositionsMax, {&common}));
        // Parsed for each group, so what one quest's rewards used up is on offer again for the
        // next.
        ParsedList offered = RewardList.ParseList(&K.RewardWeightFormula, nullptr);
        float rewardSize = 0.0f;
        // The choice is finished before the first pass of the loop, so "SF" is the full reward
        // size for every count.
        for (const WeightedItem& candidate : ChoosePositions(offered, rewardBudget, rewardsMax, rewardSize)) {
            // Reward positions carry no price.
            const ArgList extra{{"PF", PF},
                                {"S", static_cast<double>(candidate.SourceList->Size)},
                                {"SF", static_cast<double>(rewardSize)},
                                {"P", 0.0}};
            const double count = std::max(1.0, Finite(CalculateForItem(K.RewardItemCount, candidate.Item,
                                                                       candidate.SourceList, {&common, &extra})));
            rewards.emplace_back(::Item(candidate.Item, count), candidate.SourceList->Visibility);
        }
    }

    // Shuffling indices instead of positions keeps each position matched with its group in
    // groupRewards.
    std::vector<size_t> order(positions.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    Extensions::Shuffle(order);

    auto makeQuest = [this] {
        auto quest = std::make_shared<QuestInfo>();
        quest->State = QuestState::Active;
        quest->OwnerID = id;
        return quest;
    };
    std::vector<std::shared_ptr<QuestInfo>> quests;
    if (!separate) {
        std::shared_ptr<QuestInfo> quest = makeQuest();
        for (size_t index : order)
            quest->Tasks->emplace_back(positions[index].Item);
        *quest->Rewards = std::move(groupRewards.front());
        quests.push_back(std::move(quest));
    } else {
        // Each index occurs once in order, so no reward list is moved from twice.
        for (size_t index : order) {
            std::shared_ptr<QuestInfo> quest = makeQuest();
            quest->Tasks->emplace_back(positions[index].Item);
            *quest->Rewards = std::move(groupRewards[index]);
            quests.push_back(std::move(quest));
        }
    }
    return quests;
}
