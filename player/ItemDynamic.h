#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/Expression.h"
#include "player/Item.h"

class ItemData;

// An item id with a count formula, the form of authored rewards and pack contents; evaluated with named
// arguments into an Item. A number becomes its formula as plain decimal digits (never an exponent: "1E+20"
// would read as a sum), the shortest such text that reads back to the same number.
class ItemDynamic {
public:
    int32_t _id = -1;
    Expression _count{"1"};

    ItemDynamic() = default;
    ItemDynamic(int32_t id, std::string formula) : _id(id), _count(std::move(formula)) {}
    ItemDynamic(int32_t id, double count);
    ItemDynamic(const ItemData* data, std::string formula);
    // A copy of the definition and the formula; none, or a source whose id names no definition, gives id -1
    // and the formula "1".
    explicit ItemDynamic(const ItemDynamic* source);
    ItemDynamic(const ItemDynamic&) = default;
    ItemDynamic& operator=(const ItemDynamic&) = default;
    // The item's id with its count as the formula.
    explicit ItemDynamic(const Item& item) : ItemDynamic(item.id(), item.Count()) {}

    int32_t id() const { return _id; }
    void setId(int32_t id) { _id = id; }
    ItemData* Data() const { return Item::Get(_id); }
    void SetData(const ItemData* data);
    std::string Icon() const { return Item(_id, 0.0).Icon(); }
    std::string Name() const { return Item(_id, 0.0).Name(); }
    bool IsWeightless() const { return Item(_id, 0.0).IsWeightless(); }
    const std::string& CountFormula() const { return _count.Formula(); }
    void CountFormula(std::string text) { _count.Formula(std::move(text)); }

    static ItemData* Experience() { return Item::Experience(); }
    static ItemData* Coin() { return Item::Coin(); }
    static ItemData* Gem() { return Item::Gem(); }
    static int32_t ExperienceID() { return Item::ExperienceID(); }
    static int32_t CoinID() { return Item::CoinID(); }
    static int32_t GemID() { return Item::GemID(); }
    static ItemData* Get(int32_t id) { return Item::Get(id); }

    // The formula's value for the arguments; 0 when it fails.
    double GetCount(std::span<const Expression::Arg> args = {});
    void SetCount(double count);
    bool GotArgument(std::string_view name) { return _count.GotArgument(name); }
    Item AsItem(std::span<const Expression::Arg> args = {}) { return Item(_id, GetCount(args)); }
    static std::optional<std::vector<ItemDynamic>> AsItemsDynamic(const std::vector<Item>* items);
    static std::optional<std::vector<Item>> AsItems(std::vector<ItemDynamic>* items,
                                                    std::span<const Expression::Arg> args = {});
    ItemDynamic Clone() const { return ItemDynamic(this); }
    // Name, " x" and the formula text.
    std::string ToString() const { return Name() + " x" + CountFormula(); }

    // Equality by definition, as for Item.
    static bool SameDefinition(const ItemDynamic* left, const ItemDynamic* right);
    friend bool operator==(const ItemDynamic& left, const ItemDynamic& right) { return SameDefinition(&left, &right); }
    bool Equals(const ItemDynamic* other) const;
    // The same object (or both none), or the same id and the same formula text.
    static bool IsIdentical(const ItemDynamic* first, const ItemDynamic* second);

    // The plain decimal text of a number that the formula language reads back to the same value.
    static std::string PlainNumber(double value);

    static void Describe(engine::ClassBuilder<ItemDynamic>& c) {
        c.Field("_id", &ItemDynamic::_id).Field("_count", &ItemDynamic::_count);
    }
};
