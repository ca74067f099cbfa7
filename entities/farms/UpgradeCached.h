#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "entities/farms/BonusType.h"
#include "foundation/AnyValue.h"
#include "player/Item.h"

class IUpgradeable;
class ItemData;

// One offered upgrade step: buying level UpgradeLevel + 1 of a list, globally or for one farm. Lists of the screens
// hold it as a loose value and match it by Equals.
class UpgradeCached : public RefValue {
public:
    std::string UpgradeName;
    // The current level from which the step is bought.
    int32_t UpgradeLevel = 0;
    // The product of the target farm, or none.
    engine::Ref<ItemData> Production;
    // -1: a global list; otherwise the 16-bit id of the target farm.
    int32_t TargetID = -1;
    BonusType Type = BonusType::Time;
    // The list's currency and the evaluated price.
    Item Price;
    float Multiplier = 0.0f;

    explicit UpgradeCached(std::string name) : UpgradeName(std::move(name)) {}
    UpgradeCached(std::string name, const IUpgradeable* target);
    ~UpgradeCached() override = default;

    // With a farm: targets it and takes its product; with none nothing changes.
    void SetTarget(const IUpgradeable* farm);
    // "{0}[{1}]": the product's name (or the list name without one) and the level.
    std::string DisplayName() const;
    // The same product object, name, target and level, prices of one item less than 0.5 apart and
    // multipliers less than 0.01 apart.
    bool Equals(const UpgradeCached& other) const;
    // The same, after requiring an offer of the same run-time class.
    bool Equals(const UpgradeCached* other) const;
    // The same against a loose value: false for anything but an offer.
    bool Equals(const RefValue& other) const override;
    int32_t GetHashCode() const;
};
