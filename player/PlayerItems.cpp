/*
 * Keeps a player's items in several storages and tells listeners about changes. An id leads
 * through a binding table, built from the item database's tag masks, to its storage, which rounds
 * the amount, checks capacity and keeps a running total. A successful change then raises events,
 * the last of which is held back while an effect batch is open; added experience also starts the
 * level check. The caches must be built before loading or adding, since both find the storage
 * through them. Loading refills the storages from JSON, or from the default list when nothing was
 * saved.
 */
#include "player/PlayerItems.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"
#include "foundation/InvariantNumber.h"
#include "foundation/ItemData.h"
#include "foundation/ItemDatabase.h"
#include "foundation/JSONHelper.h"
#include "foundation/JsonArray.h"
#include "player/Player.h"
#include "player/PlayerExperience.h"
#include "visuals/Effects.h"
#include "world/MapObject.h"

REGISTER_CLASS(PlayerItems, PlayerStored)

namespace {

using ProcessMethod = PlayerItems::ProcessMethod;

// Storages keep whole amounts: halves go to the even neighbour (2.5 to 2, 3.5 to 4).
double RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode, which is ties to even by default; std::round
    // would take 2.5 to 3.
    return std::nearbyint(value);
}

bool IsNone(const Item* item) {
    return !item || !item->Data();
}

// The positive amounts of a list summed per id, in the order the ids first appear.
std::vector<Item> SummedById(const std::vector<Item>& items) {
    std::vector<Item> sums;
    for (const Item& item : items) {
        // Skipped rather than summed, so a negative entry cannot lower a price: 5 and -3 of one id
        // give 5.
        if (item.Count() <= 0) continue;
        auto it = std::find_if(sums.begin(), sums.end(), [&](const Item& s) { return s.id() == item.id(); });
        if (it == sums.end())
            sums.emplace_back(item.id(), item.Count());
        else
            it->SetCount(it->Count() + item.Count());
    }
    return sums;
}

}  // namespace

// ---- storage ----

bool PlayerItems::Storage::Add(int32_t id, double count, ProcessMethod method) {
    // Rounded before anything else, so that the capacity test, the entry and the running total all
    // work with the same whole amount.
    double amount = RoundHalfEven(count);
    // The entry is created even if the amount is then refused; it stays at zero and Serialize
    // leaves it out.
    Item* entry = GetItemForced(id);
    const bool weightless = entry->IsWeightless();
    if (method != ProcessMethod::NoCheck && !weightless) {
        const double capacity = MaxCapacity();
        // Filling the storage exactly is allowed. With 45 of 50 used, adding 8 is refused under
        // Reject, while Truncate stores 5 and still returns true; once the storage is full,
        // Truncate fails too.
        if (amount + currentAmount > capacity) {
            if (method != ProcessMethod::Truncate) return false;
            amount = capacity - currentAmount;
            if (amount <= 0) return false;
        }
    }
    entry->SetCount(entry->Count() + amount);
    if (!weightless) currentAmount += amount;
    return true;
}

bool PlayerItems::Storage::Add(const ItemData* data, double count, ProcessMethod method) {
    return data && Add(data->id, count, method);
}

bool PlayerItems::Storage::Add(const Item* item, ProcessMethod method) {
    // Having nothing to add counts as success here, whereas a null ItemData in the overload before
    // it gives false.
    if (IsNone(item)) return true;
    return Add(item->id(), item->Count(), method);
}

bool PlayerItems::Storage::Remove(int32_t id, double count) {
    const double amount = RoundHalfEven(count);
    Item* entry = GetItem(id);
    // All or nothing: when the rounded amount exceeds what is held, nothing changes. With 3 held,
    // 3.5 rounds to 4 and fails, while 2.5 rounds to 2 and leaves 1.
    if (!entry || !entry->Data() || entry->Count() - amount < 0) return false;
    entry->SetCount(entry->Count() - amount);
    // Must mirror Add, which leaves weightless items out of the total; otherwise the total would
    // drift away from the entries.
    if (!entry->IsWeightless()) currentAmount -= amount;
    return true;
}

bool PlayerItems::Storage::Remove(const ItemData* data, double count) {
    return !data || Remove(data->id, count);
}

bool PlayerItems::Storage::Remove(const Item* item) {
    return IsNone(item) || Remove(item->id(), item->Count());
}

bool PlayerItems::Storage::CanAdd(int32_t id, double count, ProcessMethod method) {
    switch (method) {
        case ProcessMethod::NoCheck:
            return true;
        case ProcessMethod::Reject:
        case ProcessMethod::Truncate: {
            Item* entry = GetItemForced(id);
            const double capacity = MaxCapacity();
            if (!entry->Data() || entry->IsWeightless() || capacity <= 0) return true;
            if (method == ProcessMethod::Reject) return currentAmount + count < capacity;
            // Some free room is enough, because Add cuts the amount to fit: with 49 of 50 used, a
            // count of 20 passes and Add stores 1.
            return capacity - currentAmount > 0;
        }
    }
    engine::Log::Error("Unknown method: " + InvariantNumber::Format(static_cast<int32_t>(method)));
    return false;
}

bool PlayerItems::Storage::CanRemove(int32_t id, double count) {
    // Taking nothing is possible even for an item that has no entry.
    if (count <= 0) return true;
    const Item* entry = GetItem(id);
    return entry && entry->Data() && entry->Count() >= count;
}

// The result points into Items, so it must not be used after Clear.
Item* PlayerItems::Storage::GetItem(int32_t id) {
    for (Item& entry : Items)
        if (entry.id() == id) return &entry;
    return nullptr;
}

Item* PlayerItems::Storage::GetItem(std::string_view name) {
    for (Item& entry : Items)
        if (entry.Name() == name) return &entry;
    return nullptr;
}

// Gives callers an entry to write to: an id that is not held yet gets one with a count of zero.
Item* PlayerItems::Storage::GetItemForced(int32_t id) {
    Item* entry = GetItem(id);
    if (entry && entry->Data()) return entry;
    return &Items.emplace_back(id, 0.0);
}

void PlayerItems::Storage::Clear() {
    Items.clear();
    // The total is kept by Add and Remove and not recomputed from the entries, so it has to be
    // reset together with them.
    currentAmount = 0;
    jsonData = nullptr;
}

bool PlayerItems::Storage::TryUpgrade(MapObject* mapObject, const std::function<void()>& callback) {
    const std::optional<std::vector<Item>> price = UpgradePrice();
    // Without a price, CanRemoveItems gets null, which it treats as affordable; without an owner
    // there is nobody to pay, so the upgrade is refused.
    if (!Owner || !Owner->CanRemoveItems(price ? &*price : nullptr)) return false;
    // The callback asks the Ref again when it runs and skips the effect if the map object can no
    // longer be had. It also captures this storage as a plain pointer, so the storage must stay in
    // place until then.
    engine::Ref<MapObject> from = mapObject;
    Size.TryUpgrade(
        nullptr,
        [this, from, callback] {
            if (MapObject* at = from.Get()) Effects::Play(at->Owner().GetTransform().Position(), "Puff");
            Extensions::Execute(OnStorageUpdate, this, from.Get());
            if (callback) callback();
        },
        nullptr, false);
    return true;
}

JsonObjectPtr PlayerItems::Storage::Serialize() {
    auto entries = std::make_shared<JsonArray>();
    for (Item& entry : Items)
        if (entry.Data() && entry.Count() > 0) entries->Add(entry.Serialize());
    auto json = std::make_shared<JsonObject>();
    // The three parts are read back at different times: the key under "n" picks the storage, then
    // the size under "lv" is restored, then the entries under "i".
    json->Set("i", entries);
    json->Set("lv", Size.Serialize());
    json->Set("n", Key());
    return json;
}

void PlayerItems::Storage::DeserializeStorage() {
    Size.Deserialize(JSONHelper::Get<JsonObjectPtr>(jsonData, "lv", nullptr));
}

void PlayerItems::Storage::DeserializeItems() {
    const JsonArrayPtr entries = JSONHelper::Get<JsonArrayPtr>(jsonData, "i", nullptr);
    // The saved object is needed only up to here; the entries stay alive through their own shared
    // pointer.
    jsonData = nullptr;
    if (!entries || !Owner) return;
    for (const AnyValue& value : *entries) {
        const Item entry(Extensions::Cast<JsonObjectPtr>(value, nullptr));
        if (!entry.Data()) continue;
        // Each entry goes to the storage its id is bound to now, which need not be the one that
        // saved it, so items move along when tags or masks change. NoCheck keeps amounts that
        // exceed the present capacity.
        if (Storage* bound = Owner->GetStorage(entry.id()))
            bound->Add(entry.id(), entry.Count(), ProcessMethod::NoCheck);
    }
}

// ---- part ----

PlayerItems::PlayerItems(const PlayerItems& other)
    : PlayerStored(other), itemsDefault(other.itemsDefault), Storages(other.Storages) {
    // A copy must not point back at the part it was taken from. The binding table holds pointers
    // into the other part's storages and is therefore not copied; BuildCaches fills it and sets
    // the owners for the copy.
    for (Storage& storage : Storages) {
        storage.Owner = nullptr;
        storage.jsonData = nullptr;
    }
}

void PlayerItems::Describe(engine::ClassBuilder<PlayerItems>& c) {
    DescribeNames(c);
    c.Field("itemsDefault", &PlayerItems::itemsDefault).Field("Storages", &PlayerItems::Storages);
}

void PlayerItems::Awake() {
    // The size of the id tables is fixed here, and Start relies on it when it sizes the request
    // counts.
    BuildCaches();
    // Passes this part's own events on to the global ones with the player put in front, so a
    // listener can follow all players through one subscription.
    ItemsUpdatedEvent.Subscribe(
        [this](int32_t id, double count) { Extensions::Execute(ItemsUpdatedEventGlobal, Player.Get(), id, count); });
    ItemUpdatedEventEnd.Subscribe(
        [this](int32_t id, double count, engine::Object* source, DisplayType display, bool isFirstItem) {
            Extensions::Execute(ItemUpdatedEventEndGlobal, Player.Get(), id, count, source, display, isFirstItem);
        });
}

void PlayerItems::Start() {
    CollectRequesters();
    beforeLoadToken_ = ::Player::OnBeforeLoad.Subscribe([this](::Player*, bool) { ResetRequests(); });
    // Loading fills the storages without going through AddItem, so no level check has run yet.
    // Experience that already suffices for a level is spent here, for the current player only.
    afterLoadedToken_ = ::Player::OnAfterLoaded.Subscribe([this](::Player* loaded, bool) {
        if (loaded && loaded == Player.Get() && loaded->IsCurrent()) PlayerExperience::check();
    });
}

void PlayerItems::OnDestroy() {
    ::Player::OnBeforeLoad.Unsubscribe(beforeLoadToken_);
    ::Player::OnAfterLoaded.Unsubscribe(afterLoadedToken_);
    // The handlers capture this part and must be gone before it is. The requester pointer is used
    // only while part is set, since both refer to the same component.
    for (Requester& r : requesters)
        if (r.part) r.requester->OnUpdate.Unsubscribe(r.token);
    requesters.clear();
}

void PlayerItems::BuildCaches() {
    // A filled flag table means the caches exist. Without a database it stays empty, so a later
    // call tries again.
    if (!shownItems.empty()) return;
    ItemDatabase* items = ItemDatabase::instance();
    // Ids serve directly as indexes, so a highest id of 40 needs 41 slots. A MaxID below -1 is
    // lifted to -1, which gives an empty table instead of a wrapped size.
    const size_t size = items ? static_cast<size_t>(std::max(items->MaxID(), -1) + 1) : 0;
    shownItems.assign(size, false);
    storageBindings.assign(size, nullptr);
    // Done before the early return because loading and upgrading need the owner even when there is
    // no database.
    for (Storage& storage : Storages)
        storage.Owner = this;
    if (!items || Storages.empty()) return;
    for (DatabaseEntry<>* entry : *items) {
        const auto* data = dynamic_cast<const ItemData*>(entry);
        if (!data || data->id < 0 || static_cast<size_t>(data->id) >= size) continue;
        // The first storage takes whatever no mask covers.
        Storage* bound = &Storages.front();
        for (auto it = Storages.rbegin(); it != Storages.rend(); ++it) {
            // The mask must contain every tag of the item: tags 6 (binary 110) fit a mask of 7 or
            // 14 but not 4. The search runs backwards, so the last fitting storage wins, and an
            // item without tags goes to the last one.
            if ((it->CategoryMask & data->TagMask) == data->TagMask) {
                bound = &*it;
                break;
            }
        }
        // These are plain pointers into Storages, so that list must not be resized or reordered
        // afterwards.
        storageBindings[static_cast<size_t>(data->id)] = bound;
    }
}

// The player's parts live on its holder children, so the player object's own components alone would hold none.
void PlayerItems::CollectRequesters() {
    requestCount.assign(shownItems.size(), 0.0);
    ::Player* player = Player.Get();
    if (!player) return;
    std::vector<engine::Object*> objects{&player->Owner()};
    for (engine::Object* child : player->Owner().Children())
        objects.push_back(child);
    for (engine::Object* object : objects) {
        for (engine::Behaviour* part : object->Components()) {
            // Any component that implements the interface takes part, whatever its class; the cast
            // gives null for the others.
            auto* requester = dynamic_cast<IItemRequester*>(part);
            if (!requester) continue;
            Requester& r = requesters.emplace_back();
            r.part = part;
            r.requester = requester;
            // One update from a single requester triggers a full recount, so a requester does not
            // have to report by how much its demand changed.
            r.token = requester->OnUpdate.Subscribe([this] { RecountRequests(); });
        }
    }
}

void PlayerItems::RecountRequests() {
    // The loop below adds to the counts, so the old sums must be zeroed first or they would be
    // counted again.
    ResetRequests();
    for (const Requester& r : requesters) {
        if (!r.part) continue;
        for (size_t id = 0; id < requestCount.size(); ++id)
            requestCount[id] += r.requester->GetItemRequested(static_cast<int32_t>(id));
    }
}

void PlayerItems::ResetRequests() {
    std::fill(requestCount.begin(), requestCount.end(), 0.0);
}

// ---- saving and loading ----

JsonObjectPtr PlayerItems::Serialize() {
    auto storages = std::make_shared<JsonArray>();
    for (Storage& storage : Storages)
        storages->Add(storage.Serialize());
    auto shown = std::make_shared<JsonArray>();
    // The test comes before the decrement takes effect in the body, which lets an unsigned index
    // run down to 0: a table of 3 visits 2, 1, 0.
    for (size_t id = shownItems.size(); id-- > 0;)
        if (shownItems[id]) shown->Add(AnyValue(static_cast<int32_t>(id)));
    auto json = std::make_shared<JsonObject>();
    json->Set("st", storages);
    json->Set("s", shown);
    return json;
}

void PlayerItems::BeforeDeserialize(const JsonObjectPtr& /*data*/) {
    for (Storage& storage : Storages)
        storage.Clear();
    // Loading itself only sets flags, so those of the previous state have to be cleared here.
    std::fill(shownItems.begin(), shownItems.end(), false);
}

void PlayerItems::Deserialize(const JsonObjectPtr& data) {
    for (Storage& storage : Storages)
        storage.Clear();
    const JsonArrayPtr saved = JSONHelper::Get<JsonArrayPtr>(data, "st", nullptr);
    if (saved) {
        // From the last to the first, so that of two objects with one key the earlier is kept.
        for (size_t i = saved->Count(); i-- > 0;) {
            const JsonObjectPtr object = Extensions::Cast<JsonObjectPtr>((*saved)[i], nullptr);
            const std::string key = JSONHelper::Get<std::string>(object, "n", "");
            auto it = std::find_if(Storages.begin(), Storages.end(), [&](const Storage& s) { return s.Key() == key; });
            // A saved storage whose key no longer exists is logged and skipped with its items; the
            // others still load.
            if (it == Storages.end())
                engine::Log::Error("Storage with tag " + key + " not found", this);
            else
                it->BeforeDeserialize(object);
        }
    }
    // All sizes are restored before any items, because the items of one saved storage may land in
    // another.
    for (Storage& storage : Storages)
        storage.DeserializeStorage();
    if (saved) {
        for (Storage& storage : Storages)
            storage.DeserializeItems();
    } else {
        // The defaults are for a player with no saved storage list at all. A list that is present
        // but empty leaves the storages empty.
        for (const Item& item : itemsDefault)
            if (Storage* bound = GetStorage(item.id())) bound->Add(item.id(), item.Count(), ProcessMethod::NoCheck);
    }
    // Has to follow the items, since without saved flags it derives them from the entries in the
    // storages.
    ReadShownFlags(data);
    Extensions::Execute(OnDeserialized);
}

void PlayerItems::ReadShownFlags(const JsonObjectPtr& data) {
    const JsonArrayPtr shown = JSONHelper::Get<JsonArrayPtr>(data, "s", nullptr);
    // A saved list is taken as it is, apart from ids outside the table. If it is absent or empty,
    // the experience, gem and coin ids and every id with an entry are marked instead.
    if (shown && shown->Count() > 0) {
        for (const AnyValue& value : *shown) {
            const int32_t id = Extensions::Cast<int32_t>(value, 0);
            if (InTable(id)) shownItems[static_cast<size_t>(id)] = true;
        }
        return;
    }
    auto mark = [this](int32_t id) {
        if (InTable(id)) shownItems[static_cast<size_t>(id)] = true;
    };
    mark(Item::ExperienceID());
    mark(Item::GemID());
    mark(Item::CoinID());
    for (Storage& storage : Storages)
        for (const Item& entry : storage.Items)
            mark(entry.id());
}

// ---- lookups ----

PlayerItems::Storage* PlayerItems::GetStorage(int32_t id) {
    // An id outside the table falls back to the first storage, so callers that must refuse such
    // ids have to test InTable themselves.
    if (!InTable(id)) return Storages.empty() ? nullptr : &Storages.front();
    // Null for an id within the table that no item in the database uses.
    return storageBindings[static_cast<size_t>(id)];
}

// An unknown key also leads to the first storage; null comes back only when there are no storages.
PlayerItems::Storage* PlayerItems::GetStorage(std::string_view key) {
    if (Storages.empty()) return nullptr;
    if (!key.empty())
        for (Storage& storage : Storages)
            if (storage.Key() == key) return &storage;
    return &Storages.front();
}

Item* PlayerItems::GetItem(int32_t id) {
    Storage* storage = GetStorage(id);
    return storage ? storage->GetItem(id) : nullptr;
}

Item* PlayerItems::GetItem(std::string_view name) {
    ItemDatabase* items = ItemDatabase::instance();
    const DatabaseEntry<>* entry = items ? items->GetEntryByName(name) : nullptr;
    return entry ? GetItem(entry->id) : nullptr;
}

// Unlike GetItem, this may add a zero entry, so the result is null only if the id has no storage.
Item* PlayerItems::GetItemForced(int32_t id) {
    Storage* storage = GetStorage(id);
    return storage ? storage->GetItemForced(id) : nullptr;
}

Item* PlayerItems::Coins() {
    return GetItemForced(Item::CoinID());
}

Item* PlayerItems::Gems() {
    return GetItemForced(Item::GemID());
}

Item* PlayerItems::Experience() {
    return GetItemForced(Item::ExperienceID());
}

Item* PlayerItems::Goods() {
    return GetItemForced(Item::CandyID());
}

double PlayerItems::ItemCount(int32_t id) {
    const Item* entry = GetItem(id);
    // A missing entry reads as zero, so the comparisons built on this need no null test.
    return entry && entry->Data() ? entry->Count() : 0.0;
}

double PlayerItems::ItemCount(std::string_view name) {
    const Item* entry = GetItem(name);
    return entry && entry->Data() ? entry->Count() : 0.0;
}

bool PlayerItems::CanRemoveItem(int32_t id, double count) {
    return ItemCount(id) >= count;
}

bool PlayerItems::CanRemoveItem(const Item* item) {
    return item && CanRemoveItem(item->id(), item->Count());
}

bool PlayerItems::CanRemoveItems(const std::vector<Item>* items) {
    if (!items) return true;
    // Summed first, because two entries of 3 for one id need 6; tested one by one, 3 held would
    // pass both.
    for (const Item& sum : SummedById(*items))
        if (!CanRemoveItem(&sum)) return false;
    return true;
}

double PlayerItems::NotEnought(int32_t id, double count) {
    // With 4 held and 10 wanted this gives 6; a surplus gives 0 and not a negative number.
    return std::max(count - ItemCount(id), 0.0);
}

double PlayerItems::NotEnought(const Item* item) {
    return IsNone(item) ? 0.0 : NotEnought(item->id(), item->Count());
}

std::optional<std::vector<Item>> PlayerItems::NotEnought(const std::vector<Item>* items) {
    if (!items) return std::nullopt;
    std::vector<Item> missing;
    for (const Item& sum : SummedById(*items)) {
        const double lacking = sum.Count() - ItemCount(sum.id());
        if (lacking > 0) missing.emplace_back(sum.id(), lacking);
    }
    // Nothing missing is reported as no value, so a returned list has at least one entry.
    if (missing.empty()) return std::nullopt;
    return missing;
}

bool PlayerItems::CanAddItem(int32_t id, double count, ProcessMethod method) {
    Storage* storage = GetStorage(id);
    return storage && storage->CanAdd(id, count, method);
}

bool PlayerItems::CanAddItems(const std::vector<Item>* items, ProcessMethod method, bool /*showExtentMessage*/) {
    return GetStorageTight(items, method) == nullptr;
}

PlayerItems::Storage* PlayerItems::GetStorageTight(int32_t id, double count, ProcessMethod method) {
    Storage* storage = GetStorage(id);
    // Names the storage that is in the way. Null means either that the item fits or that it has no
    // storage.
    return storage && !storage->CanAdd(id, count, method) ? storage : nullptr;
}

PlayerItems::Storage* PlayerItems::GetStorageTight(const std::vector<Item>* items, ProcessMethod method) {
    if (!items || method == ProcessMethod::NoCheck) return nullptr;
    // Needs are gathered per storage, since items that fit one by one may not fit together: with
    // 45 of 50 used, two items of 3 make 51 and the storage is returned.
    std::vector<int64_t> units(Storages.size(), 0);
    for (const Item& item : *items) {
        const ItemData* data = item.Data();
        if (!data || data->Weightless) continue;
        Storage* storage = GetStorage(item.id());
        if (!storage) continue;
        // Turns the pointer into an index, which works because the bindings point into this same
        // list.
        const auto index = static_cast<size_t>(storage - Storages.data());
        // Reject needs room for the whole amounts, with fractions dropped. Truncate asks for one
        // unit per item, enough for Add to store a part of it.
        units[index] += method == ProcessMethod::Reject ? static_cast<int64_t>(std::trunc(item.Count())) : 1;
    }
    for (size_t i = 0; i < Storages.size(); ++i) {
        // A storage that receives nothing is passed over, so one that is already overfull does not
        // block items meant for another.
        if (units[i] >= 1 && Storages[i].currentAmount + static_cast<double>(units[i]) > Storages[i].Size.Value())
            return &Storages[i];
    }
    return nullptr;
}

double PlayerItems::GetItemRequested(int32_t id) const {
    return id >= 0 && static_cast<size_t>(id) < requestCount.size() ? requestCount[static_cast<size_t>(id)] : 0.0;
}

double PlayerItems::GetItemRequested(IItemRequester* requester, int32_t id) {
    return requester ? requester->GetItemRequested(id) : 0.0;
}

// ---- changes ----

bool PlayerItems::AddItem(int32_t id, double count, engine::Object* source, ProcessMethod method, DisplayType display) {
    // Reporting success here would tell a caller that paid for the item that it arrived.
    if (!InTable(id)) {
        engine::Log::Error("Item with ID " + InvariantNumber::Format(id) + " is out of bounds", this);
        return false;
    }
    Storage* storage = GetStorage(id);
    if (!storage || !storage->Add(id, count, method)) return false;
    // Read before the flag is set, as this is the only moment that tells whether the item appears
    // for the first time.
    const bool wasShown = shownItems[static_cast<size_t>(id)];
    shownItems[static_cast<size_t>(id)] = true;
    RaiseUpdate(id, count, source, display, !wasShown);
    // Comes after the update, so listeners hear of the gain before the check spends it. During a
    // running check this call returns at once.
    if (id == Item::ExperienceID()) PlayerExperience::check();
    return true;
}

bool PlayerItems::AddItem(const Item* item, engine::Object* source, ProcessMethod method, DisplayType display) {
    return item && AddItem(item->id(), item->Count(), source, method, display);
}

bool PlayerItems::AddItems(const std::vector<Item>* items, engine::Object* source, ProcessMethod method,
                           DisplayType display) {
    if (!items) return true;
    // Tested for the whole list before the first item is added, so a refused list leaves the
    // storages as they were.
    if (GetStorageTight(items, method)) return false;
    for (const Item& item : *items)
        if (item.Count() > 0) AddItem(&item, source, method, display);
    return true;
}

bool PlayerItems::RemoveItem(int32_t id, double count, engine::Object* source, DisplayType display) {
    Storage* storage = GetStorage(id);
    if (!storage || !storage->Remove(id, count)) return false;
    // Listeners tell a loss by its sign: removing 5 is reported as -5. A removal does not touch
    // the shown flags.
    RaiseUpdate(id, -count, source, display, false);
    return true;
}

bool PlayerItems::RemoveItem(const ItemData* data, double count, engine::Object* source, DisplayType display) {
    return data && RemoveItem(data->id, count, source, display);
}

bool PlayerItems::RemoveItem(const Item* item, engine::Object* source, DisplayType display) {
    return item && RemoveItem(item->id(), item->Count(), source, display);
}

bool PlayerItems::RemoveItems(const std::vector<Item>* items, engine::Object* source, DisplayType display) {
    // A price with one item twice must be owned twice over, or it would be taken only in part.
    if (!CanRemoveItems(items)) return false;
    if (!items) return true;
    bool all = true;
    for (const Item& item : *items) {
        if (item.Count() <= 0) continue;
        // A listener may change the storages between two removals, so each result is checked. A
        // failed one does not stop the rest, but makes the call return false.
        if (!RemoveItem(&item, source, display)) {
            engine::Log::Error("Can't remove " + item.ToString() + " although the whole price was there", this);
            all = false;
        }
    }
    return all;
}

void PlayerItems::RaiseUpdate(int32_t id, double count, engine::Object* source, DisplayType display, bool isFirstItem) {
    Extensions::Execute(OnGlobalItemsUpdate, id, count, source);
    Extensions::Execute(ItemsUpdatedEvent, id, count);
    Extensions::Execute(ItemUpdatedEventOverride, id, count, source, display);
    // Three events go out at once even during a batch, so counts stay current; only the effect
    // event waits. The record goes to the innermost batch and keeps isFirstItem, which can no
    // longer be told from the flags at replay.
    if (!tempStack.empty()) {
        tempStack.back()->Stack.push_back({id, count, source, display, isFirstItem});
        return;
    }
    Extensions::Execute(ItemUpdatedEventEnd, id, count, source, display, isFirstItem);
}

// ---- batches ----

void PlayerItems::EffectDelayBegin() {
    // Batches nest, and each one needs its EffectDelayEnd; until then effects are recorded instead
    // of played.
    tempStack.push_back(std::make_shared<EffectStack>());
}

PlayerItems::EffectStackPtr PlayerItems::EffectDelayEnd() {
    // An end without a begin gives null, which EffectDelayExecute ignores. A closed batch is not
    // merged into the one around it, so the caller has to play it.
    if (tempStack.empty()) return nullptr;
    EffectStackPtr top = std::move(tempStack.back());
    tempStack.pop_back();
    return top;
}

void PlayerItems::EffectDelayExecute(const EffectStackPtr& stack) {
    if (!stack) return;
    if (ItemUpdatedEventEnd) {
        // Raised directly and not through RaiseUpdate, so replayed records do not end up in
        // another open batch and the other events are not sent twice.
        for (const OnItemUpdateStack& record : stack->Stack)
            Extensions::Execute(ItemUpdatedEventEnd, record.ID, record.Count, record.Object.Get(), record.Type,
                                record.IsFirstItem);
    }
    // Copied and cleared before the call, so the callbacks run once even if one of them executes
    // the same batch again. The records themselves stay in the stack.
    const Callback<void()> onExecute = stack->OnExecute;
    stack->OnExecute.Clear();
    Extensions::Execute(onExecute);
}

void PlayerItems::CallOnEffect(std::function<void()> callback) {
    // Joins the innermost batch and runs after its records; with no batch open the callback is
    // dropped, not called.
    if (!tempStack.empty()) tempStack.back()->OnExecute.Subscribe(std::move(callback));
}

// Shows an effect without changing any storage, and at once even while a batch is open.
void PlayerItems::EffectPlay(int32_t id, double count, engine::Object* source, DisplayType display, bool isFirstItem) {
    Extensions::Execute(ItemUpdatedEventEnd, id, count, source, display, isFirstItem);
}

// ---- helpers ----

void PlayerItems::RecalcStorage(double capacity) {
    for (Storage& storage : Storages) {
        // Each storage should hold its contents or 70% of the given capacity, whichever is more.
        // For 100 with 40 held that is 70, so sizes of 50, 60 and 75 mean two levels up. Levels
        // are never lowered.
        const double wanted = std::max(storage.currentAmount, capacity * 0.7);
        // A size that does not grow with its level would never catch up.
        while (wanted > storage.Size.Value() && storage.Size.NextValue() > storage.Size.Value())
            storage.Size.level += 1;
    }
}

void PlayerItems::MultResources(std::vector<Item>& items, double multiplier) {
    if (multiplier <= 0) return;
    // The multiplier is the share added on top: 10 with 0.5 becomes 15, and 1 doubles the amount.
    // Fractions stay until a storage rounds them.
    for (Item& item : items)
        item.SetCount(item.Count() + item.Count() * multiplier);
}

std::vector<Item>& PlayerItems::AddItemsToListWithoutDuplicates(const std::vector<Item>* elements,
                                                                std::vector<Item>& list) {
    if (!elements) return list;
    for (const Item& element : *elements) {
        // Merged by id into the caller's list, so 10 and 5 of one item become a single entry of
        // 15.
        auto it = std::find_if(list.begin(), list.end(), [&](const Item& e) { return e.id() == element.id(); });
        if (it != list.end())
            it->SetCount(it->Count() + element.Count());
        else
            list.emplace_back(element.Data(), element.Count());
    }
    return list;
}

std::vector<Item>& PlayerItems::AddItemsToListWithoutDuplicates(const Item* item, std::vector<Item>& list) {
    if (IsNone(item)) return list;
    // Relies on Item's own equality and addition, where the list overload compares ids and sums
    // the counts itself.
    auto it = std::find(list.begin(), list.end(), *item);
    if (it != list.end())
        *it += *item;
    else
        list.push_back(item->Clone());
    return list;
}
