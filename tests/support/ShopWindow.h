#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/ClassRegistry.h"
#include "player/Item.h"
#include "screens/shop/CategorySettingBank.h"
#include "screens/shop/CategorySettingUpgrades.h"
#include "screens/shop/UIBoosterShop.h"
#include "tests/support/Windows.h"

namespace testsupport {

// The real booster shop, which also writes down every item it was asked to open the bank on, so that tests of
// the payment can tell a coin shortage (which opens nothing) from no question at all.
class RecordingShop : public UIBoosterShop {
public:
    using UIBoosterShop::Open;
    void Open(int32_t itemId) override {
        opened.push_back(itemId);
        UIBoosterShop::Open(itemId);
    }

    // Open and showing its bank tab.
    bool OnBankTab() const { return IsOpened() && activeCategory && activeCategory == CategoryAt(bankCategoryIndex); }
    bool OnCandyTab() const { return IsOpened() && activeCategory && activeCategory == CategoryAt(candyCategoryIndex); }

    std::vector<int32_t> opened;
};

inline const bool recordingShopRegistered =
    (engine::ClassRegistry::Global().Add<RecordingShop, UIBoosterShop>("testsupport::RecordingShop", "game"), true);

// A shop under the window manager with three tabs: coin upgrades, the gem bank (its bank tab) and the candy bank.
inline RecordingShop* AddShop(const std::string& name = "Bank") {
    RecordingShop* shop = AddWindow<RecordingShop>(name);
    auto upgrades = std::make_shared<CategorySettingUpgrades>();
    upgrades->CurrencyType = Item::CoinID();
    auto candies = std::make_shared<CategorySettingBank>();
    candies->goodsPage = "candies";
    shop->categorySettings = {upgrades, std::make_shared<CategorySettingBank>(), candies};
    shop->bankCategoryIndex = 1;
    shop->candyCategoryIndex = 2;
    return shop;
}

}  // namespace testsupport
