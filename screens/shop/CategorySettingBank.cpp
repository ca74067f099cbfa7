/*
 * Lists the bank packs whose page equals goodsPage, copying them from the catalogue once and
 * handing out the same shared copies afterwards.
 */
#include "screens/shop/CategorySettingBank.h"

#include "engine/reflect/ClassRegistry.h"
#include "player/BankBundles.h"

REGISTER_CLASS(CategorySettingBank, CategorySetting)

void CategorySettingBank::Describe(engine::ClassBuilder<CategorySettingBank>& c) {
    c.Field("goodsPage", &CategorySettingBank::goodsPage);
}

std::vector<AnyValue> CategorySettingBank::GetItems(const Upgrades* /*allUpgrades*/, int32_t /*maxCount*/) {
    if (!visibleBundles) {
        // An empty list is set first, so the reads below hold even when there is no catalogue;
        // that empty result is then kept too.
        visibleBundles.emplace();
        if (const std::vector<VirtualGood>* catalogue = BankBundles::list()) {
            for (const VirtualGood& good : *catalogue)
                if (good.Page == goodsPage) visibleBundles->push_back(std::make_shared<VirtualGood>(good));
        }
    }
    std::vector<AnyValue> items;
    items.reserve(visibleBundles->size());
    for (const std::shared_ptr<VirtualGood>& good : *visibleBundles)
        items.emplace_back(good);
    return items;
}
