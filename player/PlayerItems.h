#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "foundation/EnumInfo.h"
#include "foundation/UpgradeableValue.h"
#include "gui/StringLocale.h"
#include "player/DisplayType.h"
#include "player/Item.h"
#include "player/PlayerStored.h"

namespace engine {
class Object;
}
class ItemData;
class MapObject;

// Everything a player owns, kept in authored storages whose capacities can be upgraded; each item definition
// belongs to one storage by its tags. Every gain and payment passes through here and raises the update events,
// in this order: OnGlobalItemsUpdate, ItemsUpdatedEvent (relayed to ItemsUpdatedEventGlobal),
// ItemUpdatedEventOverride (whose handlers may change what is shown), then ItemUpdatedEventEnd (relayed to
// ItemUpdatedEventEndGlobal) unless a batch holds it back.
class PlayerItems : public PlayerStored {
public:
    static constexpr const char* NameShort = "it";
    static constexpr const char* NameFull = "Items";

    // What an add does at a storage's capacity.
    enum class ProcessMethod : int32_t {
        // Store what fits; refuse when nothing fits.
        Truncate = 0,
        // All or nothing.
        Reject = 1,
        // Ignore the capacity.
        NoCheck = 2,
    };

    // Another part of the profile that asks for items (the task quests); it raises OnUpdate when its requests
    // change.
    class IItemRequester {
    public:
        virtual ~IItemRequester() = default;
        virtual double GetItemRequested(int32_t id) = 0;
        Callback<void()> OnUpdate;
    };

    // One held-back visual update.
    struct OnItemUpdateStack {
        int32_t ID = -1;
        double Count = 0.0;
        engine::Ref<engine::Object> Object;
        DisplayType Type = DisplayType::Normal;
        bool IsFirstItem = false;
        ItemData* Data() const { return Item::Get(ID); }
    };

    // One batch of held-back visual updates, in the order recorded, and what runs once it is played.
    class EffectStack {
    public:
        std::vector<OnItemUpdateStack> Stack;
        Callback<void()> OnExecute;

        // None outside the list.
        OnItemUpdateStack* operator[](size_t index) { return index < Stack.size() ? &Stack[index] : nullptr; }
        auto begin() { return Stack.begin(); }
        auto end() { return Stack.end(); }
    };
    using EffectStackPtr = std::shared_ptr<EffectStack>;

    // One storage: the entries of the items bound to it and a levelled size. Its name key is also its key in
    // the save.
    class Storage {
    public:
        engine::Ref<PlayerItems> Owner;
        StringLocale StorageName;
        std::string StorageIcon;
        // The item tags it takes, compared with each definition's TagMask.
        int32_t CategoryMask = 0;
        // At most one entry per id in normal use; an entry handed out stays where it is while others are added.
        std::deque<Item> Items;
        // The counts of the entries that are not weightless.
        double currentAmount = 0.0;
        UpgradeableValue Size;
        // The saved object while a load is under way.
        JsonObjectPtr jsonData;

        // After an upgrade: the storage and the map object it was upgraded from.
        static inline Callback<void(Storage*, MapObject*)> OnStorageUpdate;

        std::string Key() const { return StorageName.tag.value_or(""); }
        double CurrentAmount() const { return currentAmount; }
        void CurrentAmount(double value) { currentAmount = value; }
        int32_t StorageLevel() const { return Size.Level(); }
        void StorageLevel(int32_t value) { Size.Level(value); }
        // The capacity: the size's value + 1.
        int32_t MaxCapacity() const { return Size.Value() + 1; }
        int32_t NextSize() const { return Size.NextValue(); }
        std::optional<std::vector<Item>> UpgradePrice() const { return Size.UpgradePrice(); }
        std::deque<Item>& GetItems() { return Items; }

        // The count is rounded to a whole number, halves to even, before it is stored or taken.
        bool Add(int32_t id, double count, ProcessMethod method);
        bool Add(const ItemData* data, double count, ProcessMethod method);
        bool Add(const Item* item, ProcessMethod method);
        bool Remove(int32_t id, double count);
        bool Remove(const ItemData* data, double count);
        bool Remove(const Item* item);
        bool CanAdd(int32_t id, double count, ProcessMethod method);
        bool CanRemove(int32_t id, double count);
        Item* GetItem(int32_t id);
        Item* GetItem(std::string_view name);
        // The entry, made with count 0 when there is none.
        Item* GetItemForced(int32_t id);
        void Clear();
        void BeforeDeserialize(const JsonObjectPtr& data) { jsonData = data; }
        // False when the owner cannot pay the upgrade; otherwise pays it and, on the upgrade, plays "Puff" at the
        // map object, raises OnStorageUpdate and runs the callback.
        bool TryUpgrade(MapObject* mapObject, const std::function<void()>& callback);
        JsonObjectPtr Serialize();
        // The size from the saved object's "lv".
        void DeserializeStorage();
        // The saved entries, each into the storage its id is bound to now; then the saved object is dropped.
        void DeserializeItems();

        static void Describe(engine::ClassBuilder<Storage>& c) {
            c.Field("StorageName", &Storage::StorageName)
                .Field("StorageIcon", &Storage::StorageIcon)
                .Field("CategoryMask", &Storage::CategoryMask)
                .Field("Size", &Storage::Size);
        }
    };

    // ---- authored ----
    // The starting items of a profile without saved storages.
    std::vector<Item> itemsDefault;
    // At least one; storage 0 takes the ids outside the item table and the definitions no storage accepts.
    std::vector<Storage> Storages{Storage()};

    // ---- caches, indexed by item id ----
    std::vector<bool> shownItems;
    std::vector<Storage*> storageBindings;
    std::vector<double> requestCount;

    // ---- events ----
    Callback<void(int32_t, double)> ItemsUpdatedEvent;
    Callback<void(int32_t&, double&, engine::Object*&, DisplayType&)> ItemUpdatedEventOverride;
    Callback<void(int32_t, double, engine::Object*, DisplayType, bool)> ItemUpdatedEventEnd;
    static inline Callback<void(int32_t, double, engine::Object*)> OnGlobalItemsUpdate;
    static inline Callback<void(::Player*, int32_t, double)> ItemsUpdatedEventGlobal;
    static inline Callback<void(::Player*, int32_t, double, engine::Object*, DisplayType, bool)>
        ItemUpdatedEventEndGlobal;
    static inline Callback<void()> OnDeserialized;

    PlayerItems() = default;
    // A template copy takes the authored fields only.
    PlayerItems(const PlayerItems& other);
    ~PlayerItems() override = default;

    static void Describe(engine::ClassBuilder<PlayerItems>& c);

    // ---- stored part ----
    // Written also while another player's town is shown.
    bool CanSave() override { return true; }
    JsonObjectPtr Serialize() override;
    void BeforeDeserialize(const JsonObjectPtr& data) override;
    void Deserialize(const JsonObjectPtr& data) override;

    // ---- lookups ----
    // Storage 0 for an id outside the table; none for an id inside it that names no definition.
    Storage* GetStorage(int32_t id);
    // The first storage with that key; storage 0 for the empty text or an unknown key.
    Storage* GetStorage(std::string_view key);
    Item* GetItem(int32_t id);
    Item* GetItem(std::string_view name);
    Item* GetItemForced(int32_t id);
    Item* Coins();
    Item* Gems();
    Item* Experience();
    Item* Goods();
    double ItemCount(int32_t id);
    double ItemCount(std::string_view name);
    bool CanRemoveItem(int32_t id, double count);
    bool CanRemoveItem(const Item* item);
    // True for none. The amounts of one id are summed before they are compared with what is owned.
    bool CanRemoveItems(const std::vector<Item>* items);
    double NotEnought(int32_t id, double count);
    double NotEnought(const Item* item);
    // Per short id, in the order of first appearance, the summed amount minus what is owned; none (never an
    // empty list) when nothing is missing.
    std::optional<std::vector<Item>> NotEnought(const std::vector<Item>* items);
    bool CanAddItem(int32_t id, double count, ProcessMethod method = ProcessMethod::Truncate);
    bool CanAddItems(const std::vector<Item>* items, ProcessMethod method = ProcessMethod::Truncate,
                     bool showExtentMessage = false);
    Storage* GetStorageTight(int32_t id, double count, ProcessMethod method);
    // The first storage the list would overflow, else none.
    Storage* GetStorageTight(const std::vector<Item>* items, ProcessMethod method);
    double GetItemRequested(int32_t id) const;
    static double GetItemRequested(IItemRequester* requester, int32_t id);

    // ---- changes ----
    // False for an id outside the table (with an error line) or a refusal; nothing is stored or raised then.
    bool AddItem(int32_t id, double count, engine::Object* source = nullptr,
                 ProcessMethod method = ProcessMethod::Truncate, DisplayType display = DisplayType::Normal);
    bool AddItem(const Item* item, engine::Object* source = nullptr, ProcessMethod method = ProcessMethod::Truncate,
                 DisplayType display = DisplayType::Normal);
    // False, adding nothing, when a storage would overflow; the single adds' answers are not looked at.
    bool AddItems(const std::vector<Item>* items, engine::Object* source = nullptr,
                  ProcessMethod method = ProcessMethod::Truncate, DisplayType display = DisplayType::Normal);
    bool RemoveItem(int32_t id, double count, engine::Object* source = nullptr,
                    DisplayType display = DisplayType::Normal);
    bool RemoveItem(const ItemData* data, double count, engine::Object* source = nullptr,
                    DisplayType display = DisplayType::Normal);
    bool RemoveItem(const Item* item, engine::Object* source = nullptr, DisplayType display = DisplayType::Normal);
    // All or nothing: false, removing nothing, unless the whole list can be paid; then every element above 0 is
    // removed in order, and the answer is whether all of them were.
    bool RemoveItems(const std::vector<Item>* items, engine::Object* source = nullptr,
                     DisplayType display = DisplayType::Normal);

    // ---- batches of held-back visual updates (shared by every player's items) ----
    static void EffectDelayBegin();
    // The innermost open batch, closed; none when none is open.
    static EffectStackPtr EffectDelayEnd();
    // Raises ItemUpdatedEventEnd once per record, then runs the batch's OnExecute once and clears it.
    void EffectDelayExecute(const EffectStackPtr& stack);
    // Runs once the innermost open batch is played; nothing when none is open.
    static void CallOnEffect(std::function<void()> callback);
    // ItemUpdatedEventEnd at once, past any batch.
    void EffectPlay(int32_t id, double count, engine::Object* source, DisplayType display, bool isFirstItem);
    static bool EffectDelayActive() { return !tempStack.empty(); }

    // ---- helpers ----
    // Raises every storage's level while the larger of its amount and 70% of `capacity` exceeds its size.
    void RecalcStorage(double capacity);
    // Every count grows by count * multiplier for a multiplier above 0.
    static void MultResources(std::vector<Item>& items, double multiplier);
    // Each element's count joins the first entry of the list with its id, or a new entry of its definition.
    static std::vector<Item>& AddItemsToListWithoutDuplicates(const std::vector<Item>* elements,
                                                              std::vector<Item>& list);
    // The item joins the first entry of the same definition, or a copy of it is appended; none changes nothing.
    static std::vector<Item>& AddItemsToListWithoutDuplicates(const Item* item, std::vector<Item>& list);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Requester {
        engine::Ref<engine::Behaviour> part;
        IItemRequester* requester = nullptr;
        Callback<void()>::Token token;
    };

    bool InTable(int32_t id) const { return id >= 0 && static_cast<size_t>(id) < shownItems.size(); }
    void BuildCaches();
    void CollectRequesters();
    void RecountRequests();
    void ResetRequests();
    void RaiseUpdate(int32_t id, double count, engine::Object* source, DisplayType display, bool isFirstItem);
    void ReadShownFlags(const JsonObjectPtr& data);

    // The open batches, innermost last.
    static inline std::vector<EffectStackPtr> tempStack;

    std::vector<Requester> requesters;
    Callback<void(::Player*, bool)>::Token beforeLoadToken_;
    Callback<void(::Player*, bool)>::Token afterLoadedToken_;
};

ENUM_NAMES(PlayerItems::ProcessMethod, Truncate, Reject, NoCheck)
