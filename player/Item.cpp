#include "player/Item.h"

#include "foundation/ItemData.h"
#include "foundation/ItemDatabase.h"
#include "foundation/JSONHelper.h"

ItemData* Item::Data() const {
    ItemDatabase* items = ItemDatabase::instance();
    return items ? (*items)[_id] : nullptr;
}

void Item::SetData(const ItemData* data) {
    _id = data ? data->id : -1;
}

JsonObjectPtr Item::Serialize() {
    auto json = std::make_shared<JsonObject>();
    json->Set("n", AnyValue(_id));
    json->Set("c", AnyValue(count));
    return json;
}

void Item::Deserialize(const JsonObjectPtr& data) {
    _id = JSONHelper::Get<int32_t>(data, "n", -1);
    count = JSONHelper::Get<double>(data, "c", 0.0);
}
