#pragma once

#include <cstdint>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/ISerializable.h"
#include "foundation/JsonObject.h"

class ItemData;

// An item id and a count: the unit of every price, reward, drop, recipe and storage entry, saved as
// {"n": id, "c": count}. The definition is looked up afresh on every access; an item never holds it.
class Item : public ISerializable<JsonObject> {
public:
    // -1: no definition.
    int32_t _id = -1;
    double count = 1.0;

    Item() = default;
    Item(int32_t id, double count_) : _id(id), count(count_) {}
    explicit Item(const JsonObjectPtr& json) { Deserialize(json); }

    int32_t id() const { return _id; }
    void setId(int32_t id) { _id = id; }
    double Count() const { return count; }
    void SetCount(double value) { count = value; }

    // The definition with this id, or none; setting one stores its id (-1 for none).
    ItemData* Data() const;
    void SetData(const ItemData* data);

    JsonObjectPtr Serialize() override;
    // "n" (default -1) and "c" (default 0).
    void Deserialize(const JsonObjectPtr& data) override;

    static void Describe(engine::ClassBuilder<Item>& c) { c.Field("_id", &Item::_id).Field("count", &Item::count); }
};
