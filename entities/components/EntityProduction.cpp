#include "entities/components/EntityProduction.h"

#include "foundation/ItemData.h"
#include "foundation/JSONHelper.h"
#include "player/ItemCraftData.h"

EntityProduction::EntityProduction(const ItemCraftData& recipe) {
    ID(recipe.Item.id());
    Count = recipe.Item.Count();
}

void EntityProduction::ID(int32_t value) {
    id = value;
    asItem = ::Item::Get(value);
}

void EntityProduction::AsItem(ItemData* value) {
    asItem = value;
    id = value ? value->id : -1;
}

JsonObjectPtr EntityProduction::Serialize() {
    auto json = std::make_shared<JsonObject>();
    json->Set("i", id);
    if (Count > 0.0) json->Set("c", Count);
    return json;
}

void EntityProduction::Deserialize(const JsonObjectPtr& data) {
    ID(JSONHelper::Get<int32_t>(data, "i", -1));
    const int32_t count = JSONHelper::Get<int32_t>(data, "c", -1);
    // A count of 0 is never written (it reads back as the missing count), so one that a save holds reads the same
    // way; otherwise the save of what it read would read back to another count.
    Count = count <= 0 ? 1.0 : static_cast<double>(count);
}
