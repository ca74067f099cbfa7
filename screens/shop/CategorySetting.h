#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/AnyValue.h"
#include "gui/StringLocale.h"

class UIBoosterShop;

// One tab of the booster shop: its icon, its title and the entries it lists. The shop's content names the kind of
// each tab by class.
class CategorySetting {
public:
    using Upgrades = EntityFarmSettings::Offers;

    // The tab's icon, a sprite asset path.
    std::string Icon;
    StringLocale Label{""};

    virtual ~CategorySetting() = default;

    // One data object per entry, from the upgrades on sale; maxCount bounds the kinds that list upgrades.
    virtual std::vector<AnyValue> GetItems(const Upgrades* allUpgrades, int32_t maxCount) = 0;
    // Called once the shop's content is loaded, with the shop and the category's own index among its tabs.
    virtual void Resolve(UIBoosterShop& /*shop*/, int32_t /*index*/) {}

    static void Describe(engine::ClassBuilder<CategorySetting>& c);
};
