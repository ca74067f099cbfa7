#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "entities/EntitiesController.h"
#include "entities/farms/EntityFarm.h"
#include "entities/farms/EntityFarmSettings.h"
#include "gui/GUIManager.h"
#include "player/Item.h"
#include "player/PlayerItems.h"
#include "screens/hud/UIMessageList.h"
#include "screens/hud/UIMessageListItem.h"
#include "screens/shop/UIBoosterShop.h"
#include "screens/shop/UIBoosterShopItem.h"
#include "tests/entities/FarmFixture.h"

// The shop of the main scene over the shipped town, whose two farms (apple 29, grove 33) are bought and seeded;
// 35 is its daily-bonus building. Its tabs: 0 the main page, 1 coin upgrades, 2 gem upgrades, 3 the gem bank, 4 the
// candy bank.
class ShopFixture : public FarmFixture {
protected:
    static constexpr int32_t kMain = 0, kCoins = 1, kGems = 2, kBank = 3, kCandies = 4;
    static constexpr uint16_t kAppleFarm = 29, kGroveFarm = 33, kDaily = 35;

    ShopFixture() : FarmFixture(Town::Main) {
        shop = GUIManager::GetWindow<UIBoosterShop>();
        for (uint16_t id : {kAppleFarm, kGroveFarm}) {
            EntityFarm* farm = FarmAt(id);
            EXPECT_NE(farm, nullptr);
            if (!farm) continue;
            OwnItems().AddItem(Item::CoinID(), farm->Price(), nullptr, PlayerItems::ProcessMethod::NoCheck);
            farm->Buy();
            farm->SetRecipe(farm->ItemsProduced.front().Production);
        }
        Frames(2);
    }

    static EntityFarm* FarmAt(uint16_t id) {
        return dynamic_cast<EntityFarm*>(Player::Current()->Entities->GetEntityByID(id));
    }
    // The player owns exactly that many of the item.
    static void Own(int32_t id, double count) {
        const double now = Owned(id);
        if (now > count) OwnItems().RemoveItem(id, now - count, nullptr, DisplayType::Hidden);
        if (now < count)
            OwnItems().AddItem(id, count - now, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    }
    PooledScrollPanel& List() const { return *shop->BoosterList; }
    // The entries in view, top first.
    std::vector<UIBoosterShopItem*> Shown() const {
        std::vector<UIBoosterShopItem*> cells;
        for (const PooledScrollPanel::ItemLink& link : List().Elements())
            if (auto* cell = dynamic_cast<UIBoosterShopItem*>(link.Cell())) cells.push_back(cell);
        return cells;
    }
    // The entry in view selling that upgrade, or none.
    UIBoosterShopItem* EntryOf(const std::string& name, int32_t target = -1) const {
        return dynamic_cast<UIBoosterShopItem*>(shop->GetVisibleBooster(name, target));
    }
    static std::shared_ptr<UpgradeCached> UpgradeOf(const UIBoosterShopItem* entry) {
        return entry ? UIBoosterShop::GetUpgrade(entry->Data()) : nullptr;
    }
    // The upgrade names of the list's entries, shown or not.
    std::vector<std::string> ListedNames() const {
        std::vector<std::string> names;
        for (const PooledScrollPanel::ItemLink& link : List().Elements()) {
            const auto upgrade = UIBoosterShop::GetUpgrade(link.Data);
            names.push_back(upgrade ? upgrade->UpgradeName : "-");
        }
        return names;
    }
    // The HUD's shown messages, in sibling order.
    static std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        UIMessageList* list = UIMessageList::instance();
        if (!list || !list->Items) return texts;
        for (engine::Object* child : list->Items->Owner().Children()) {
            auto* cell = child->GetComponent<UIMessageListItem>();
            if (cell && child->ActiveSelf() && cell->Text) texts.push_back(cell->Text->GetText());
        }
        return texts;
    }
    // The view keeps `rows` entries in sight.
    void ViewRows(float rows) const {
        auto* view = List().Owner().GetComponent<engine::RectTransform>();
        auto* window = shop->Owner().GetComponent<engine::RectTransform>();
        view->SetSizeDelta({view->SizeDelta().x, rows * 140.0f - window->Size().y});
    }

    UIBoosterShop* shop = nullptr;
};
