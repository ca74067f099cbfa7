/*
 * Turns authored id-and-count pairs into items; converting a list goes through AsItem, so it also
 * fills each element's kept item, and returns copies.
 */
#include "player/ItemLight.h"

#include "foundation/ItemData.h"

void ItemLight::SetData(const ItemData* data) {
    _id = data ? data->id : -1;
}

const Item& ItemLight::AsItem() const {
    if (!asItem) asItem.emplace(_id, count);
    return *asItem;
}

std::vector<Item> ItemLight::AsItems(const std::vector<ItemLight>& items) {
    std::vector<Item> result;
    result.reserve(items.size());
    for (const ItemLight& item : items)
        result.push_back(item.AsItem());
    return result;
}
