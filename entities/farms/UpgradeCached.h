#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "entities/farms/BonusType.h"
#include "player/Item.h"

class IUpgradeable;
class ItemData;

// One offered upgrade step: buying level UpgradeLevel + 1 of a list, globally or for one farm.
class UpgradeCached {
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
    virtual ~UpgradeCached() = default;

    // With a farm: targets it and takes its product; with none nothing changes.
    void SetTarget(const IUpgradeable* farm);
    // "{0}[{1}]": the product's name (or the list name without one) and the level.
    std::string DisplayName() const;
    // The same product object, name, target and level, prices of one item less than 0.5 apart and
    // multipliers less than 0.01 apart.
    bool Equals(const UpgradeCached& other) const;
    // The same, after requiring an offer of the same run-time class.
    bool Equals(const UpgradeCached* other) const;
    int32_t GetHashCode() const;
};
