/*
 * Fills, labels and compares the records that stand for one offered upgrade step. A target farm
 * supplies its id and product, while a record without one keeps the defaults of a global offer.
 * The loose-value form of Equals narrows its argument to the pointer form, which ends in the field
 * comparison of the reference form. Label and hash are computed from the current fields at each
 * call, so both follow later edits.
 */
#include "entities/farms/UpgradeCached.h"

#include <bit>
#include <cmath>
#include <typeinfo>

#include "engine/anim/NameHash.h"
#include "entities/farms/IUpgradeable.h"
#include "foundation/ItemData.h"

namespace {
// Multiplies as unsigned because that wraps, where a signed overflow would be undefined.
int32_t Mix(int32_t h, int32_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(h) * 397u) ^ value;
}
int32_t HashOf(double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
}
}  // namespace

UpgradeCached::UpgradeCached(std::string name, const IUpgradeable* target) : UpgradeName(std::move(name)) {
    SetTarget(target);
}

void UpgradeCached::SetTarget(const IUpgradeable* farm) {
    if (!farm) return;
    TargetID = farm->ID();
    Production = farm->Production();
}

std::string UpgradeCached::DisplayName() const {
    const ItemData* product = Production.Get();
    return (product ? product->Name() : UpgradeName) + "[" + std::to_string(UpgradeLevel) + "]";
}

bool UpgradeCached::Equals(const UpgradeCached& other) const {
    return Production.Get() == other.Production.Get() && UpgradeName == other.UpgradeName &&
           TargetID == other.TargetID && UpgradeLevel == other.UpgradeLevel &&
           Item::IsIdentical(&Price, &other.Price) && std::fabs(Multiplier - other.Multiplier) < 0.01f;
}

bool UpgradeCached::Equals(const UpgradeCached* other) const {
    // `*other` selects the UpgradeCached overload, so this does not call itself.
    return other && typeid(*other) == typeid(*this) && Equals(*other);
}

bool UpgradeCached::Equals(const RefValue& other) const {
    // A failed cast gives null, which the pointer form answers with false.
    return Equals(dynamic_cast<const UpgradeCached*>(&other));
}

int32_t UpgradeCached::GetHashCode() const {
    int32_t h = engine::NameHash::Of(UpgradeName);
    h = Mix(h, UpgradeLevel);
    const ItemData* product = Production.Get();
    h = Mix(h, product ? product->id : 0);
    h = Mix(h, TargetID);
    h = Mix(h, static_cast<int32_t>(Type));
    h = Mix(h, Mix(Price.id(), HashOf(Price.Count())));
    h = Mix(h, std::bit_cast<int32_t>(Multiplier));
    return h;
}
