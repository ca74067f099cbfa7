#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "player/LootboxItem.h"

class Item;
class ItemData;

// The lootbox catalogue: one entry per kind of box, read from databases/lootboxes.json and published as
// DB::Lootboxes. The target items of the entries are cached, one slot per entry, once the catalogue is
// enabled.
class LootboxDatabase : public engine::DataObject {
public:
    // The number of kinds the catalogue keeps.
    static constexpr uint8_t lootboxItemsCount = 4;
    // The item category of lootboxes.
    static constexpr int32_t lootboxCategory = 7;

    std::vector<LootboxItem> _list = MakeList();

    // The catalogue of the content registry.
    static LootboxDatabase* instance();

    std::vector<LootboxItem>& LootboxItems() { return _list; }
    int32_t LootboxItemsCount() const { return static_cast<int32_t>(_list.size()); }
    // The target item of every entry, in list order; a slot is none where an entry has no target or repeats
    // an earlier entry's.
    const std::vector<engine::Ref<ItemData>>& AvailableLootboxes();
    // Builds the cache unless it is built already; each unusable entry is an error line and an empty slot.
    void UpdateLootboxItems();
    // The entry whose target has the item's id; none, with an error line, for no item or no such entry.
    LootboxItem* GetLootboxByItem(const Item* item);

    // Content loading enables the catalogue once its entries are filled.
    void OnAfterDeserialize() { OnEnable(); }
    void OnEnable() { UpdateLootboxItems(); }
    void OnDisable();

    static void Describe(engine::ClassBuilder<LootboxDatabase>& c) { c.Field("_list", &LootboxDatabase::_list); }

private:
    static std::vector<LootboxItem> MakeList() {
        std::vector<LootboxItem> list;
        list.reserve(lootboxItemsCount);
        return list;
    }

    std::vector<engine::Ref<ItemData>> _lootboxItems;
    bool _lootboxItemsCreated = false;
};
