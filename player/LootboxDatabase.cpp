/*
 * Looks up lootbox entries by the item they stand for, through a cache of target items built once
 * from the authored list. The cache runs parallel to the list, slot i for entry i, and both
 * AvailableLootboxes and GetLootboxByItem build it on demand. OnDisable drops it so that the next
 * use builds it again.
 */
#include "player/LootboxDatabase.h"

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/DB.h"
#include "foundation/InvariantNumber.h"
#include "player/Item.h"

REGISTER_CLASS(LootboxDatabase, engine::DataObject)

LootboxDatabase* LootboxDatabase::instance() {
    return DB::Lootboxes.Get();
}

const std::vector<engine::Ref<ItemData>>& LootboxDatabase::AvailableLootboxes() {
    UpdateLootboxItems();
    return _lootboxItems;
}

void LootboxDatabase::UpdateLootboxItems() {
    // The list is never changed while the game runs, so a built cache stays right.
    if (_lootboxItemsCreated) return;
    // Sized up front so that skipped entries leave an empty slot and the later ones keep their
    // index.
    _lootboxItems.assign(_list.size(), nullptr);
    for (size_t i = 0; i < _list.size(); ++i) {
        ItemData* target = _list[i].ItemTarget();
        if (!target && _list[i].IsUnused()) continue;
        if (!target) {
            engine::Log::Error("LootboxItem " + InvariantNumber::Format(static_cast<int32_t>(i)) +
                                   " has no ItemTarget; its slot stays empty",
                               this);
            continue;
        }
        bool repeated = false;
        // Looks only at earlier slots, so the first of two entries with one target keeps it.
        for (size_t j = 0; j < i && !repeated; ++j)
            repeated = _lootboxItems[j].Get() == target;
        if (repeated) {
            engine::Log::Error("Items of few LootboxItems in ItemTarget should not be equal.", this);
            continue;
        }
        _lootboxItems[i] = target;
    }
    _lootboxItemsCreated = true;
}

LootboxItem* LootboxDatabase::GetLootboxByItem(const Item* item) {
    if (!item) {
        engine::Log::Error("GetLootboxByItem: the item is null", this);
        return nullptr;
    }
    UpdateLootboxItems();
    for (size_t i = 0; i < _lootboxItems.size(); ++i) {
        const ItemData* slot = _lootboxItems[i].Get();
        // The cache index is used on _list directly; the returned pointer holds only while that
        // vector is not resized.
        if (slot && slot->id == item->id()) return &_list[i];
    }
    engine::Log::Error("LootboxItem with ItemTarget equals " + item->ToString() + " not found.", this);
    return nullptr;
}

void LootboxDatabase::OnDisable() {
    _lootboxItems.clear();
    _lootboxItemsCreated = false;
}
