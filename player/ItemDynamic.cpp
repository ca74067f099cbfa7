/*
 * Moves between fixed counts and count formulas: numbers are written out as formula text on the
 * way in, and formulas are evaluated with the caller's arguments on the way out. Definitions are
 * looked up through Item, so both kinds resolve an id alike.
 */
#include "player/ItemDynamic.h"

#include <charconv>
#include <cmath>

#include "foundation/ItemData.h"

ItemDynamic::ItemDynamic(int32_t id, double count) : _id(id), _count(PlainNumber(count)) {}

ItemDynamic::ItemDynamic(const ItemData* data, std::string formula)
    : _id(data ? data->id : -1), _count(std::move(formula)) {}

ItemDynamic::ItemDynamic(const ItemDynamic* source) {
    // Otherwise the member defaults stand, which are id -1 and the formula "1".
    if (source && source->Data()) {
        _id = source->_id;
        _count.Formula(source->CountFormula());
    }
}

void ItemDynamic::SetData(const ItemData* data) {
    _id = data ? data->id : -1;
}

double ItemDynamic::GetCount(std::span<const Expression::Arg> args) {
    const double value = _count.Evaluate(args);
    // A result that is not a number would spread through every later sum, so it becomes 0 here.
    return std::isnan(value) ? 0.0 : value;
}

void ItemDynamic::SetCount(double count) {
    _count.Formula(PlainNumber(count));
}

std::string ItemDynamic::PlainNumber(double value) {
    // Fixed notation without a precision is the shortest text that reads back exactly; the largest double
    // needs 309 digits.
    char buffer[400];
    // For example, 0.5 gives "0.5" and 1e20 gives a 1 followed by twenty zeros.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return "0";
    std::string text(buffer, result.ptr);
    // Negative zero would otherwise keep its sign in the text.
    return text == "-0" ? "0" : text;
}

std::optional<std::vector<ItemDynamic>> ItemDynamic::AsItemsDynamic(const std::vector<Item>* items) {
    if (!items) return std::nullopt;
    std::vector<ItemDynamic> result;
    result.reserve(items->size());
    for (const Item& item : *items)
        result.emplace_back(item);
    return result;
}

std::optional<std::vector<Item>> ItemDynamic::AsItems(std::vector<ItemDynamic>* items,
                                                      std::span<const Expression::Arg> args) {
    if (!items) return std::nullopt;
    std::vector<Item> result;
    result.reserve(items->size());
    // The same arguments serve each formula in the list, and the results keep the list's order.
    for (ItemDynamic& item : *items)
        result.push_back(item.AsItem(args));
    return result;
}

bool ItemDynamic::SameDefinition(const ItemDynamic* left, const ItemDynamic* right) {
    const ItemData* a = left ? left->Data() : nullptr;
    const ItemData* b = right ? right->Data() : nullptr;
    return a == b;
}

bool ItemDynamic::Equals(const ItemDynamic* other) const {
    if (!other) return Data() == nullptr;
    if (!other->Data()) return false;
    return Data() == other->Data();
}

bool ItemDynamic::IsIdentical(const ItemDynamic* first, const ItemDynamic* second) {
    if (first == second) return true;
    if (!first || !second) return false;
    // Formulas are compared as text, not by value: "2" and "1+1" are not identical even though
    // both give 2.
    return first->_id == second->_id && first->CountFormula() == second->CountFormula();
}
