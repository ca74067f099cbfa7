/*
 * Builds a front page by asking other tabs for one entry each. Resolve turns the authored indexes
 * into pointers and GetItems walks them in the authored order, so until Resolve has run the page
 * is empty.
 */
#include "screens/shop/CategorySettingMainPage.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "screens/shop/UIBoosterShop.h"

REGISTER_CLASS(CategorySettingMainPage, CategorySetting)

void CategorySettingMainPage::Describe(engine::ClassBuilder<CategorySettingMainPage>& c) {
    c.Field("ShownCategories", &CategorySettingMainPage::ShownCategories);
}

void CategorySettingMainPage::Resolve(UIBoosterShop& shop, int32_t index) {
    shown_.clear();
    for (const int32_t shownIndex : ShownCategories) {
        const CategorySetting* category = shop.CategoryAt(shownIndex);
        // An empty slot at a valid index is passed over in silence; only an index outside the list
        // is logged.
        if (!category && (shownIndex < 0 || static_cast<size_t>(shownIndex) >= shop.categorySettings.size()))
            engine::Log::Error("The booster shop '" + shop.Owner().Name() + "': its page " + std::to_string(index) +
                               " shows category " + std::to_string(shownIndex) + ", which it does not have");
        shown_.push_back(const_cast<CategorySetting*>(category));
    }
}

std::vector<AnyValue> CategorySettingMainPage::GetItems(const Upgrades* allUpgrades, int32_t /*maxCount*/) {
    std::vector<AnyValue> items;
    for (CategorySetting* category : shown_) {
        // Skipping itself also keeps GetItems from calling itself without end.
        if (!category || category == this) continue;
        std::vector<AnyValue> first = category->GetItems(allUpgrades, 1);
        if (!first.empty()) items.push_back(std::move(first.front()));
    }
    return items;
}
