#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screens/shop/CategorySetting.h"

// A tab of upgrades: those priced in its currency, with single upgrades named in or out by hand.
class CategorySettingUpgrades : public CategorySetting {
public:
    // An upgrade named by hand; the first entry naming an upgrade decides for it.
    struct AllowedEntry {
        bool Included = true;
        std::string Upgrade;

        static void Describe(engine::ClassBuilder<AllowedEntry>& c) {
            c.Field("Included", &AllowedEntry::Included).Field("Upgrade", &AllowedEntry::Upgrade);
        }
    };

    // The item id of the prices it lists; -1 lists none but those named by hand.
    int32_t CurrencyType = -1;
    std::vector<AllowedEntry> ManualSelection;

    // In the order of the upgrades, at most maxCount.
    std::vector<AnyValue> GetItems(const Upgrades* allUpgrades, int32_t maxCount) override;

    static void Describe(engine::ClassBuilder<CategorySettingUpgrades>& c);

private:
    bool Takes(const UpgradeCached& upgrade) const;
};
