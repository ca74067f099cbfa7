/*
 * Builds and copies recipes so that products and ingredients without a definition end up as items
 * of nothing. The product's level is read once, at construction, and later changes of the product
 * do not update it.
 */
#include "player/ItemCraftData.h"

#include "foundation/Clocks.h"
#include "foundation/InvariantNumber.h"
#include "foundation/ItemData.h"

ItemCraftData::ItemCraftData(const ::Item* product) {
    const ItemData* data = product ? product->Data() : nullptr;
    if (!data) {
        // The level keeps its default of 1 here, as there is no definition to read it from.
        Item = ::Item(-1, 0.0);
        return;
    }
    Item = ::Item(data, product->Count());
    Level = data->Level;
}

ItemCraftData::ItemCraftData(const ItemData* product) : Item(product, 0.0) {
    if (product) Level = product->Level;
}

void ItemCraftData::CopyFrom(const ItemCraftData& other) {
    // Without this check, copying a recipe onto itself would clear the very ingredients about to
    // be read.
    if (&other == this) return;
    Item = other.Item.Clone();
    Time = other.Time;
    Level = other.Level;
    Components.clear();
    Components.reserve(other.Components.size());
    for (const ::Item& component : other.Components)
        Components.push_back(component.Clone());
}

std::string ItemCraftData::ToString() const {
    return Item.ToString() + " / Level " + InvariantNumber::Format(Level) + " / " +
           Clocks::SecToTime(static_cast<float>(Time));
}
