#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "foundation/ISerializable.h"
#include "foundation/ItemData.h"
#include "foundation/JsonObject.h"
#include "player/Item.h"

class ItemCraftData;

// What a job makes or a drop holds: an item and a count, saved as {"i": id, "c": count}. A count of 0 or less is
// written without "c" and so reads back as 1, and a saved count of 0 or less reads as 1 too.
class EntityProduction : public ISerializable<JsonObject> {
public:
    int32_t id = -1;
    engine::Ref<ItemData> asItem;
    double Count = 0.0;

    EntityProduction() = default;
    EntityProduction(const EntityProduction&) = default;
    EntityProduction& operator=(const EntityProduction&) = default;
    // The recipe's product and its count.
    explicit EntityProduction(const ItemCraftData& recipe);
    ~EntityProduction() override = default;

    int32_t ID() const { return id; }
    // Looks the definition up; none when the id names none.
    void ID(int32_t value);
    ItemData* AsItem() const { return asItem.Get(); }
    // Takes the definition's id, -1 for none.
    void AsItem(ItemData* value);
    double GetCount() const { return Count; }
    ::Item ToItem() const { return ::Item(asItem.Get(), Count); }
    explicit operator ::Item() const { return ToItem(); }

    JsonObjectPtr Serialize() override;
    // "i" defaults to -1; "c" is read as a whole number, and a missing one, 0 or a negative one gives 1.
    void Deserialize(const JsonObjectPtr& data) override;
};
