#pragma once

#include <cstdint>
#include <vector>

#include "screens/shop/CategorySetting.h"

// The shop's front page: the first entry of each of a few other tabs.
class CategorySettingMainPage : public CategorySetting {
public:
    // The tabs it shows, by their index among the shop's categories (an authored list cannot point into another).
    std::vector<int32_t> ShownCategories;

    // The first entry of each shown tab that has one; the page never shows itself, and maxCount is not used.
    std::vector<AnyValue> GetItems(const Upgrades* allUpgrades, int32_t maxCount) override;
    // Finds the shown tabs; an index outside the shop's list is an error line and an empty slot.
    void Resolve(UIBoosterShop& shop, int32_t index) override;

    const std::vector<CategorySetting*>& Shown() const { return shown_; }

    static void Describe(engine::ClassBuilder<CategorySettingMainPage>& c);

private:
    // Owned by the shop with this page, so they live exactly as long.
    std::vector<CategorySetting*> shown_;
};
