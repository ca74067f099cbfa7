#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/ISerializable.h"
#include "foundation/JsonObject.h"
#include "player/IItem.h"

class ItemData;

// An item id and a count: the unit of every price, reward, drop, recipe and storage entry, saved as
// {"n": id, "c": count}. The definition is looked up afresh on every access; an item never holds it.
//
// Items are values here. Where the game passes "an item or none" it passes a pointer; the plain copy copies
// the fields, while the copy from a pointer (and Clone) follows the game's rule that a copy of none, or of an
// item whose id names no definition, is an item of nothing with count 0. Adding and removing change the left
// item and return it, so they are the compound operators.
class Item : public IItem, public ISerializable<JsonObject> {
public:
    // -1: no definition.
    int32_t _id = -1;
    double count = 1.0;

    Item() = default;
    Item(int32_t id, double count_) : _id(id), count(count_) {}
    // The definition's id, -1 for none.
    Item(const ItemData* data, double count_);
    explicit Item(const Item* source);
    explicit Item(const JsonObjectPtr& json) { Deserialize(json); }
    Item(const Item&) = default;
    Item& operator=(const Item&) = default;

    int32_t id() const override { return _id; }
    void setId(int32_t id) override { _id = id; }
    double Count() const override { return count; }
    void SetCount(double value) override { count = value; }

    // The definition with this id, or none; setting one stores its id (-1 for none).
    ItemData* Data() const override;
    void SetData(const ItemData* data) override;
    // The definition's icon; empty without a definition.
    std::string Icon() const;
    // The definition's name, or "NULL (<id>)" when the id names none.
    std::string Name() const;
    bool IsWeightless() const;

    // The special items of the shared item database, read at each call; ids are -1 when missing.
    static ItemData* Experience();
    static ItemData* Coin();
    static ItemData* Gem();
    static ItemData* Candy();
    static int32_t ExperienceID();
    static int32_t CoinID();
    static int32_t GemID();
    static int32_t CandyID();
    static ItemData* Get(int32_t id);

    JsonObjectPtr Serialize() override;
    // "n" (default -1) and "c" (default 0).
    void Deserialize(const JsonObjectPtr& data) override;
    Item Clone() const { return Item(this); }
    // Name, " x" and the shortened count.
    std::string ToString() const;

    // Equal by definition: the same definition, or none on both sides (an absent item has none).
    static bool SameDefinition(const Item* left, const Item* right);
    friend bool operator==(const Item& left, const Item& right) { return SameDefinition(&left, &right); }
    // None: true exactly when this item has no definition; another kind of item, or one without a
    // definition: false; otherwise whether both have the same definition.
    bool Equals(const IItem* other) const;
    // The same object (or both none), or the same id with counts less than 0.5 apart.
    static bool IsIdentical(const Item* first, const Item* second);

    // Of the same definition: the counts add up in the left item. Otherwise an error line, and the left item
    // stays as it was.
    Item& operator+=(const Item& right);
    Item& operator-=(const Item& right);
    Item& operator+=(double value);
    Item& operator-=(double value);

    // value + value * boost for a boost above 0.
    static double BoostValue(double value, double boost);
    // Boosts the item in place, or with `copy` a clone of it; gives the item worked on.
    static Item BoostItem(Item& item, double boost, bool copy);
    // None gives none. Without `copy` every element is boosted in place and the result holds them as they now
    // are; with `copy` the input is untouched and the result holds boosted copies.
    static std::optional<std::vector<Item>> BoostItems(std::vector<Item>* items, double boost, bool copy);

    static void Describe(engine::ClassBuilder<Item>& c) { c.Field("_id", &Item::_id).Field("count", &Item::count); }
};
