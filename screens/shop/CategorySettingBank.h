#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player/VirtualGood.h"
#include "screens/shop/CategorySetting.h"

// A bank page: the catalogue's packs of one page.
class CategorySettingBank : public CategorySetting {
public:
    std::string goodsPage = "gems";
    // Found at the first call and kept for the rest of the run; none before. Copies, so that they outlive a
    // catalogue that goes away.
    std::optional<std::vector<std::shared_ptr<VirtualGood>>> visibleBundles;

    std::vector<AnyValue> GetItems(const Upgrades* allUpgrades, int32_t maxCount) override;

    static void Describe(engine::ClassBuilder<CategorySettingBank>& c);
};
