#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "player/IItem.h"
#include "player/Item.h"

// An authored id and count (the prices of upgrade tiers) that turns into an Item on demand. The item is made
// on first use and kept, so later changes of the id or count do not reach it.
class ItemLight : public IItem {
public:
    int32_t _id = 0;
    double count = 0.0;

    ItemLight() = default;
    ItemLight(int32_t id, double count_) : _id(id), count(count_) {}

    int32_t id() const override { return _id; }
    void setId(int32_t id) override { _id = id; }
    double Count() const override { return count; }
    void SetCount(double value) override { count = value; }
    ItemData* Data() const override { return Item::Get(_id); }
    void SetData(const ItemData* data) override;

    const Item& AsItem() const;
    operator Item() const { return AsItem(); }
    static std::vector<Item> AsItems(const std::vector<ItemLight>& items);

    static void Describe(engine::ClassBuilder<ItemLight>& c) {
        c.Field("_id", &ItemLight::_id).Field("count", &ItemLight::count);
    }

private:
    mutable std::optional<Item> asItem;
};
