#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/AnyValue.h"
#include "foundation/Callback.h"
#include "foundation/EnumInfo.h"
#include "gui/StringLocale.h"
#include "gui/controls/GUIList.h"
#include "gui/controls/PooledScrollPanel.h"
#include "gui/controls/TabItem.h"
#include "gui/windows/WindowBase.h"
#include "player/IBank.h"
#include "screens/shop/BoosterInfo.h"
#include "screens/shop/CategorySetting.h"

class IPooledScrollPanelItem;

// How the shop describes an upgrade: the first option that matches it gives its icon and its words.
struct IconOption {
    enum class TargetType : int32_t { Any = 0, Entity = 1, Global = 2 };

    // The bonus icon, a sprite asset path.
    std::string Icon;
    // The list entry's text: {0} the value, {1} the product's name.
    StringLocale Description;
    // The HUD message: {0} the value.
    StringLocale ShortDescription;
    // Empty matches any upgrade.
    std::string UpgradeName;
    TargetType UpgradeTarget = TargetType::Any;
    // Bit t for the bonus kind of value t.
    int32_t UpgradeTypeMask = -1;

    bool Matches(const UpgradeCached& upgrade) const;

    static void Describe(engine::ClassBuilder<IconOption>& c);
};

ENUM_NAMES(IconOption::TargetType, Any, Entity, Global)

// The booster shop, which is also the bank: the next level of every upgrade on sale, sorted into tabs, and the
// bank's packs on their own tabs. It also tells the HUD of every upgrade applied, open or not.
class UIBoosterShop : public WindowBase, public IBank {
public:
    using Upgrades = EntityFarmSettings::Offers;
    using EntryEvent = Callback<void(IPooledScrollPanelItem&, const std::shared_ptr<UpgradeCached>&)>;

    // ---- authored ----
    engine::Ref<engine::Text> tabTitle;
    // The tabs of every category but the bank's, in order.
    engine::Ref<GUIList> tabs;
    engine::Ref<TabItem> tabBank;
    std::vector<std::shared_ptr<CategorySetting>> categorySettings;
    int32_t bankCategoryIndex = 0;
    // The tab opened when candies are short.
    int32_t candyCategoryIndex = 0;
    std::vector<IconOption> IconSelector;
    engine::Ref<PooledScrollPanel> BoosterList;
    int32_t MaxBoosters = 10;
    engine::Color32 addColor{255, 255, 255, 255};

    // ---- made at creation and while open ----
    // addColor as "RRGGBB".
    std::string addColorString;
    // The upgrades on sale; none while closed.
    std::optional<Upgrades> upgradesCached;
    CategorySetting* activeCategory = nullptr;

    // An upgrade entry came into the list's view, or left it; bank packs raise neither.
    static inline EntryEvent OnBoosterShown;
    static inline EntryEvent OnBoosterHidden;

    using WindowBase::Open;
    // Gems open the bank tab, candies the candy tab; other items leave the window as it is.
    void Open(int32_t itemId) override;
    void SelectCategory(int32_t index);
    // The open tab's entries computed again; the entries that stay keep their cells.
    void Reload();
    void UpdateCache(const std::string& name, int32_t id, int32_t level);
    // The upgrade described with its long or its short text.
    BoosterInfo GetInfo(const std::shared_ptr<UpgradeCached>& upgrade, bool isShort) const;
    // The upgrade of an entry's data: itself, a description's upgrade, or none.
    static std::shared_ptr<UpgradeCached> GetUpgrade(const AnyValue& data);
    // The entry of that upgrade now in view; the list is not scrolled.
    IPooledScrollPanelItem* GetVisibleBooster(const std::string& name, int32_t targetId) const;
    // The HUD message of an applied upgrade.
    void ShowMesasge(const std::string& name, int32_t targetId, int32_t level);

    // The rounded value of an upgrade's bonus in the colour markup; empty for kinds without one.
    std::string ValueText(const UpgradeCached& upgrade) const;

    const CategorySetting* CategoryAt(int32_t index) const;
    int32_t CategoryIndex(const CategorySetting* category) const;

    void OnAfterDeserialize();

    static void Describe(engine::ClassBuilder<UIBoosterShop>& c);

protected:
    void Awake() override;
    void OnClose() override;
    void OnDisable() override;
    void OnOpen() override;
    void OnDestroy() override;

private:
    // The tab of category i: the bank's own, or the next of `tabs`.
    TabItem* TabOf(int32_t index, int32_t& nextTab) const;
    void BuildTabs();
    void UpdateTabs();
    std::vector<AnyValue> Entries() const;
    void OnItemShown(IPooledScrollPanelItem& item);
    void OnItemHide(IPooledScrollPanelItem& item);

    bool tabsBuilt_ = false;
    Callback<void(const std::string&, int32_t, int32_t)>::Token messageToken_;
    Callback<void(const std::string&, int32_t, int32_t)>::Token cacheToken_;
};
