/*
 * Filters the upgrades on sale down to one tab: an upgrade named by hand is decided by its flag,
 * the others by the item id of their price.
 */
#include "screens/shop/CategorySettingUpgrades.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(CategorySettingUpgrades, CategorySetting)

void CategorySettingUpgrades::Describe(engine::ClassBuilder<CategorySettingUpgrades>& c) {
    c.Field("CurrencyType", &CategorySettingUpgrades::CurrencyType)
        .Field("ManualSelection", &CategorySettingUpgrades::ManualSelection);
}

bool CategorySettingUpgrades::Takes(const UpgradeCached& upgrade) const {
    for (const AllowedEntry& entry : ManualSelection)
        if (entry.Upgrade == upgrade.UpgradeName) return entry.Included;
    return upgrade.Price.id() == CurrencyType;
}

std::vector<AnyValue> CategorySettingUpgrades::GetItems(const Upgrades* allUpgrades, int32_t maxCount) {
    std::vector<AnyValue> items;
    if (!allUpgrades) return items;
    for (const EntityFarmSettings::Offer& upgrade : *allUpgrades) {
        // Counts the upgrades taken, not those looked at; a maxCount of 0 or less gives an empty
        // list.
        if (static_cast<int32_t>(items.size()) >= maxCount) break;
        if (upgrade && Takes(*upgrade)) items.emplace_back(upgrade);
    }
    return items;
}
