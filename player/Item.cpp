/*
 * Implements the id-and-count value on top of one lookup: Get asks the shared database, and Data,
 * the names, the comparisons and the arithmetic all go through it. A missing database therefore
 * looks the same as an unknown id, and items lose their definition rather than fail. Comparison by
 * definition decides whether two counts may be combined, while IsIdentical works on the stored
 * fields alone.
 */
#include "player/Item.h"

#include <cmath>

#include "engine/log/Log.h"
#include "foundation/DoubleShortenedAttribute.h"
#include "foundation/InvariantNumber.h"
#include "foundation/ItemData.h"
#include "foundation/ItemDatabase.h"
#include "foundation/JSONHelper.h"

namespace {

int32_t IdOf(const ItemData* data) {
    return data ? data->id : -1;
}

}  // namespace

Item::Item(const ItemData* data, double count_) : _id(IdOf(data)), count(count_) {}

// Starts as an item of nothing and takes over the source's fields only once its definition is
// found, so an unknown id is not carried into the copy.
Item::Item(const Item* source) : _id(-1), count(0.0) {
    if (!source) return;
    if (const ItemData* data = source->Data()) {
        _id = data->id;
        count = source->count;
    }
}

ItemData* Item::Data() const {
    return Get(_id);
}

void Item::SetData(const ItemData* data) {
    _id = IdOf(data);
}

std::string Item::Icon() const {
    const ItemData* data = Data();
    return data ? data->icon : std::string();
}

std::string Item::Name() const {
    const ItemData* data = Data();
    return data ? data->Name() : "NULL (" + InvariantNumber::Format(_id) + ")";
}

bool Item::IsWeightless() const {
    const ItemData* data = Data();
    return data && data->Weightless;
}

ItemData* Item::Experience() {
    ItemDatabase* items = ItemDatabase::instance();
    return items ? items->exp.Get() : nullptr;
}

ItemData* Item::Coin() {
    ItemDatabase* items = ItemDatabase::instance();
    return items ? items->basicCurrency.Get() : nullptr;
}

ItemData* Item::Gem() {
    ItemDatabase* items = ItemDatabase::instance();
    return items ? items->bankCurrency.Get() : nullptr;
}

ItemData* Item::Candy() {
    ItemDatabase* items = ItemDatabase::instance();
    return items ? items->secondaryCurrency.Get() : nullptr;
}

int32_t Item::ExperienceID() {
    return IdOf(Experience());
}

int32_t Item::CoinID() {
    return IdOf(Coin());
}

int32_t Item::GemID() {
    return IdOf(Gem());
}

int32_t Item::CandyID() {
    return IdOf(Candy());
}

ItemData* Item::Get(int32_t id) {
    ItemDatabase* items = ItemDatabase::instance();
    return items ? (*items)[id] : nullptr;
}

JsonObjectPtr Item::Serialize() {
    auto json = std::make_shared<JsonObject>();
    json->Set("n", AnyValue(_id));
    json->Set("c", AnyValue(count));
    return json;
}

void Item::Deserialize(const JsonObjectPtr& data) {
    // A missing count reads as 0, unlike a default-constructed item, which has 1.
    _id = JSONHelper::Get<int32_t>(data, "n", -1);
    count = JSONHelper::Get<double>(data, "c", 0.0);
}

std::string Item::ToString() const {
    return Name() + " x" + DoubleShortenedAttribute::ShortenNumber(count);
}

bool Item::SameDefinition(const Item* left, const Item* right) {
    const ItemData* a = left ? left->Data() : nullptr;
    const ItemData* b = right ? right->Data() : nullptr;
    // Compares the definitions found, not the ids, so two items with different ids that both find
    // nothing are equal.
    return a == b;
}

bool Item::Equals(const IItem* other) const {
    if (!other) return Data() == nullptr;
    const auto* item = dynamic_cast<const Item*>(other);
    // Stricter than the equality operator: when neither item has a definition, the operator gives
    // true and this gives false.
    if (!item || !item->Data()) return false;
    return Data() == item->Data();
}

bool Item::IsIdentical(const Item* first, const Item* second) {
    if (first == second) return true;
    if (!first || !second) return false;
    // No lookup takes part, so unknown ids can match too. Counts of 10 and 10.4 are identical, 10
    // and 10.5 are not.
    return first->_id == second->_id && std::abs(first->count - second->count) < 0.5;
}

Item& Item::operator+=(const Item& right) {
    if (*this == right)
        count += right.count;
    else
        engine::Log::Error("Can't add " + right.Name() + " to " + Name());
    return *this;
}

Item& Item::operator-=(const Item& right) {
    // The count is not held at 0: taking 5 from 3 leaves -2, so a caller that needs enough stock
    // must check before.
    if (*this == right)
        count -= right.count;
    else
        engine::Log::Error("Can't remove " + right.Name() + " from " + Name());
    return *this;
}

Item& Item::operator+=(double value) {
    count += value;
    return *this;
}

Item& Item::operator-=(double value) {
    count -= value;
    return *this;
}

double Item::BoostValue(double value, double boost) {
    // A boost is a fraction to add: 100 with 0.25 gives 125. Zero or a negative boost leaves the
    // value alone and never reduces it.
    return boost > 0 ? value + value * boost : value;
}

Item Item::BoostItem(Item& item, double boost, bool copy) {
    // Cloning follows the rule for copies from a pointer, so with `copy` an item without a
    // definition comes back as nothing with count 0, whereas in place it keeps its id and has its
    // count boosted.
    Item clone = item.Clone();
    Item& target = copy ? clone : item;
    if (boost > 0) target.count += target.count * boost;
    return target;
}

std::optional<std::vector<Item>> Item::BoostItems(std::vector<Item>* items, double boost, bool copy) {
    // No list and an empty list stay distinct: the first gives no result, the second an empty one.
    if (!items) return std::nullopt;
    std::vector<Item> result;
    result.reserve(items->size());
    for (Item& item : *items)
        result.push_back(BoostItem(item, boost, copy));
    return result;
}
