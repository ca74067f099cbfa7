// The items part of a profile reads whatever a save holds under "it": any bytes must load without a crash, and
// what loads must save and load again.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "foundation/ItemData.h"
#include "foundation/ItemDatabase.h"
#include "foundation/JsonObject.h"
#include "fuzz/SavedPartInput.h"
#include "player/PlayerItems.h"

namespace {

// Loads arbitrary JSON into a player's items part, changes the stock, and requires the resulting
// save to load and save again to the same text. The database of four items and the part with its
// two storages are built once and serve every input, so a load starts from what the input before
// it left. Each Deserialize is preceded by BeforeDeserialize on the same record.
ItemData* AddItem(ItemDatabase& items, const char* name, int32_t id, int32_t tags, bool weightless) {
    auto* item = engine::DataObject::Create<ItemData>(name);
    item->id = id;
    item->TagMask = tags;
    item->Weightless = weightless;
    item->Owner(&items);
    items.entries.emplace_back(item);
    items.sortedEntries.emplace_back(item);
    return item;
}

PlayerItems* MakeItems() {
    static engine::Runtime runtime;
    auto* items = engine::DataObject::Create<ItemDatabase>("items");
    items->basicCurrency = AddItem(*items, "coin", 0, 0, true);
    items->bankCurrency = AddItem(*items, "gem", 1, 0, true);
    items->exp = AddItem(*items, "experience", 2, 0, true);
    AddItem(*items, "plank", 3, 1, false);
    engine::Object* holder = engine::Object::Create("Items");
    // The holder stays inactive until the storages and default items are filled in, so activation
    // comes after the set-up.
    holder->SetActive(false);
    auto* part = holder->AddComponent<PlayerItems>();
    part->Storages.resize(2);
    part->Storages[0].StorageName = "goods";
    // This mask shares its bit with the plank's tags of 1; the three currencies have tags of 0.
    part->Storages[0].CategoryMask = 1;
    part->Storages[0].Size.valueBase = 9;
    part->Storages[1].StorageName = "main";
    part->itemsDefault = {{0, 5}, {3, 2}};
    holder->SetActive(true);
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    static PlayerItems* items = MakeItems();
    quiet.Clear();
    const std::optional<JsonObjectPtr> read = ReadSavedPart(data, size);
    // Only bytes the reader refuses stop here; a null record inside the optional still goes on to
    // the load.
    if (!read) return 0;
    const JsonObjectPtr& saved = *read;
    items->BeforeDeserialize(saved);
    items->Deserialize(saved);
    items->AddItem(3, 4);
    items->RemoveItem(0, 1);
    const JsonObjectPtr written = items->Serialize();
    items->BeforeDeserialize(written);
    items->Deserialize(written);
    // The second save is compared with the first, not with the input, whose stock the two calls
    // above may have changed.
    if (items->Serialize()->ToJson() != written->ToJson()) std::abort();
    return 0;
}
