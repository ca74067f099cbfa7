/*
 * Drives the shop window. Opening it caches the upgrades on sale and selects tab 0; selecting a
 * tab asks its category for entries and hands them to the pooled list. GetInfo turns an upgrade
 * into an icon and words, both for the list's cells and for the HUD message. Two subscriptions to
 * the same event live for different spans: the message one from creation to destruction, the cache
 * one only while the window is open.
 */
#include "screens/shop/UIBoosterShop.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/ExtensionsCallbacks.h"
#include "foundation/ExtensionsVectors.h"
#include "foundation/ItemData.h"
#include "gui/Language.h"
#include "player/Item.h"
#include "player/Player.h"
#include "screens/hud/UIMessageList.h"

REGISTER_CLASS(UIBoosterShop, WindowBase)

namespace {

// So 2.5 gives 2 and 3.5 gives 4.
std::string RoundedText(float value) {
    // The default rounding mode takes halves to the even integer.
    return std::to_string(static_cast<long long>(std::nearbyint(value)));
}

}  // namespace

void IconOption::Describe(engine::ClassBuilder<IconOption>& c) {
    c.Field("Icon", &IconOption::Icon)
        .Field("Description", &IconOption::Description)
        .Field("ShortDescription", &IconOption::ShortDescription)
        .Field("UpgradeName", &IconOption::UpgradeName)
        .Field("UpgradeTarget", &IconOption::UpgradeTarget)
        .Field("UpgradeTypeMask", &IconOption::UpgradeTypeMask);
}

// Name, kind and target must all agree; an option left at its defaults matches upgrades of kinds 0
// to 31.
bool IconOption::Matches(const UpgradeCached& upgrade) const {
    if (!UpgradeName.empty() && UpgradeName != upgrade.UpgradeName) return false;
    const auto bit = static_cast<uint32_t>(upgrade.Type);
    // The range is tested first because shifting a 32-bit value by 32 or more is undefined; a
    // negative kind becomes a large unsigned number and is refused as well. A mask of 5, binary
    // 101, takes kinds 0 and 2 only.
    if (bit >= 32 || (static_cast<uint32_t>(UpgradeTypeMask) & (1u << bit)) == 0) return false;
    // An upgrade with a TargetID of 0 or more belongs to one entity, a negative one to none.
    switch (UpgradeTarget) {
        case TargetType::Entity:
            return upgrade.TargetID >= 0;
        case TargetType::Global:
            return upgrade.TargetID < 0;
        case TargetType::Any:
            break;
    }
    return true;
}

void UIBoosterShop::Describe(engine::ClassBuilder<UIBoosterShop>& c) {
    c.Field("tabTitle", &UIBoosterShop::tabTitle)
        .Field("tabs", &UIBoosterShop::tabs)
        .Field("tabBank", &UIBoosterShop::tabBank)
        .Field("categorySettings", &UIBoosterShop::categorySettings)
        .Field("bankCategoryIndex", &UIBoosterShop::bankCategoryIndex)
        .Field("candyCategoryIndex", &UIBoosterShop::candyCategoryIndex)
        .Field("IconSelector", &UIBoosterShop::IconSelector)
        .Field("BoosterList", &UIBoosterShop::BoosterList)
        .Field("MaxBoosters", &UIBoosterShop::MaxBoosters)
        .Field("addColor", &UIBoosterShop::addColor);
    c.Operation("SelectCategory", &UIBoosterShop::SelectCategory);
    c.Operation("Reload", &UIBoosterShop::Reload);
}

// Runs over the complete list, because a page may refer to a tab that comes after it.
void UIBoosterShop::OnAfterDeserialize() {
    for (size_t i = 0; i < categorySettings.size(); ++i)
        if (CategorySetting* category = categorySettings[i].get()) category->Resolve(*this, static_cast<int32_t>(i));
}

// ---- creation ----

void UIBoosterShop::Awake() {
    WindowBase::Awake();
    // ValueText puts this string into its markup, so it has to be set before the first description
    // is made.
    addColorString = ExtensionsVectors::ToHEX(addColor, false);
    if (PooledScrollPanel* list = BoosterList.Get()) {
        // The handler holds a Ref instead of a bare pointer, so a call that comes after the window
        // is gone finds no shop and does nothing.
        list->OnItemShow.Subscribe([self = engine::Ref<UIBoosterShop>(this)](IPooledScrollPanelItem& item) {
            if (UIBoosterShop* shop = self.Get()) shop->OnItemShown(item);
        });
        list->OnItemHide.Subscribe([self = engine::Ref<UIBoosterShop>(this)](IPooledScrollPanelItem& item) {
            if (UIBoosterShop* shop = self.Get()) shop->OnItemHide(item);
        });
    }
    // Messages come for the whole run, while the window is closed too.
    messageToken_ = EntityFarmSettings::OnUpgradeApplied.Subscribe(
        [self = engine::Ref<UIBoosterShop>(this)](const std::string& name, int32_t id, int32_t level) {
            if (UIBoosterShop* shop = self.Get()) shop->ShowMesasge(name, id, level);
        });
}

void UIBoosterShop::OnDestroy() {
    EntityFarmSettings::OnUpgradeApplied.Unsubscribe(messageToken_);
    // Dropped here as well, for a window destroyed without having been closed.
    EntityFarmSettings::OnUpgradeApplied.Unsubscribe(cacheToken_);
    messageToken_ = {};
    cacheToken_ = {};
    WindowBase::OnDestroy();
}

// nextTab moves on only for categories other than the bank's, so the list has no gap: with the
// bank at index 1, categories 0, 2 and 3 take list items 0, 1 and 2. The caller starts the counter
// at 0 and must ask in category order.
TabItem* UIBoosterShop::TabOf(int32_t index, int32_t& nextTab) const {
    if (index == bankCategoryIndex) return tabBank.Get();
    GUIList* list = tabs.Get();
    if (!list) return nullptr;
    return dynamic_cast<TabItem*>(list->GetItem(nextTab++, true));
}

void UIBoosterShop::BuildTabs() {
    tabsBuilt_ = true;
    int32_t nextTab = 0;
    for (size_t i = 0; i < categorySettings.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        TabItem* tab = TabOf(index, nextTab);
        const CategorySetting* category = categorySettings[i].get();
        // The tab is fetched before this test, so an empty category slot still uses up its list
        // item. UpdateTabs counts the same way, and the two must stay in step or the wrong tab is
        // marked as active.
        if (!tab || !category) continue;
        tab->Init(category->Icon.empty() ? nullptr : engine::RenderAssets::SpriteAt(category->Icon), std::string(),
                  category == activeCategory, index, [self = engine::Ref<UIBoosterShop>(this)](int32_t selected) {
                      if (UIBoosterShop* shop = self.Get()) shop->SelectCategory(selected);
                  });
    }
}

void UIBoosterShop::UpdateTabs() {
    int32_t nextTab = 0;
    GUIList* list = tabs.Get();
    for (size_t i = 0; i < categorySettings.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        // The walk of the creation, without making tabs.
        TabItem* tab =
            index == bankCategoryIndex ? tabBank.Get() : (list ? dynamic_cast<TabItem*>((*list)[nextTab++]) : nullptr);
        if (tab) tab->Reset(categorySettings[i].get() == activeCategory, -1);
    }
}

// ---- operations ----

void UIBoosterShop::OnOpen() {
    WindowBase::OnOpen();
    // Made at the first opening rather than at creation: the tab list keeps its items in an authored field, which
    // a scene written back after loading would then carry, and the list hides its items as it wakes after this
    // window.
    if (!tabsBuilt_) BuildTabs();
    EntityFarmSettings* settings = EntityFarmSettings::Instance();
    // Opening, closing and choosing a tab each drop the settings' current upgrade, so none is
    // carried over from one view to the next.
    if (settings) settings->ClearCurrentUpgrade();
    // Filled before SelectCategory below, which reads it through Entries. Without the settings
    // object the list is empty but present.
    upgradesCached = settings ? settings->ListAvailableUpgrades(1) : Upgrades{};
    // Ends a subscription left over from an earlier opening; otherwise its token would be
    // overwritten and that handler could no longer be removed.
    EntityFarmSettings::OnUpgradeApplied.Unsubscribe(cacheToken_);
    cacheToken_ = EntityFarmSettings::OnUpgradeApplied.Subscribe(
        [self = engine::Ref<UIBoosterShop>(this)](const std::string& name, int32_t id, int32_t level) {
            if (UIBoosterShop* shop = self.Get()) shop->UpdateCache(name, id, level);
        });
    // Forgotten so that SelectCategory(0) does not return early when tab 0 was also the last one
    // open; the list was cleared on disabling and has to be filled again.
    activeCategory = nullptr;
    SelectCategory(0);
}

void UIBoosterShop::OnClose() {
    WindowBase::OnClose();
    if (EntityFarmSettings* settings = EntityFarmSettings::Instance()) settings->ClearCurrentUpgrade();
    EntityFarmSettings::OnUpgradeApplied.Unsubscribe(cacheToken_);
    cacheToken_ = {};
    // From here to the next opening Entries passes null to the category, so the upgrade tabs have
    // nothing to list.
    upgradesCached.reset();
}

void UIBoosterShop::OnDisable() {
    WindowBase::OnDisable();
    if (PooledScrollPanel* list = BoosterList.Get()) list->Clear();
}

void UIBoosterShop::Open(int32_t itemId) {
    int32_t index = -1;
    if (itemId == Item::GemID())
        index = bankCategoryIndex;
    else if (itemId == Item::CandyID())
        index = candyCategoryIndex;
    else
        return;
    Open();
    // The tab is chosen after opening because OnOpen selects tab 0 and would undo an earlier
    // choice. If the window did not open, nothing is selected.
    if (IsOpened()) SelectCategory(index);
}

const CategorySetting* UIBoosterShop::CategoryAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= categorySettings.size()) return nullptr;
    return categorySettings[static_cast<size_t>(index)].get();
}

// A null category gives -1 even when the list has an empty slot.
int32_t UIBoosterShop::CategoryIndex(const CategorySetting* category) const {
    for (size_t i = 0; i < categorySettings.size(); ++i)
        if (category && categorySettings[i].get() == category) return static_cast<int32_t>(i);
    return -1;
}

void UIBoosterShop::SelectCategory(int32_t index) {
    if (EntityFarmSettings* settings = EntityFarmSettings::Instance()) settings->ClearCurrentUpgrade();
    auto* category = const_cast<CategorySetting*>(CategoryAt(index));
    // A bad index, an empty slot or the tab already open leaves the title, tabs and list as they
    // are, though the current upgrade has been cleared by then.
    if (!category || category == activeCategory) return;
    // Set before UpdateTabs and Entries, since both read it.
    activeCategory = category;
    if (engine::Text* title = tabTitle.Get()) title->SetText(category->Label.Text().value_or(std::string()));
    UpdateTabs();
    if (PooledScrollPanel* list = BoosterList.Get()) list->Set(Entries(), true);
}

std::vector<AnyValue> UIBoosterShop::Entries() const {
    if (!activeCategory) return {};
    // MaxBoosters is only an upper bound for the categories that heed it: the bank and front pages
    // ignore it.
    return activeCategory->GetItems(upgradesCached ? &*upgradesCached : nullptr, MaxBoosters);
}

// Works from upgradesCached as it stands and does not ask the settings, so the cache must be fresh
// by then; UpdateCache sees to that when an upgrade is applied.
void UIBoosterShop::Reload() {
    if (!activeCategory) return;
    if (PooledScrollPanel* list = BoosterList.Get()) list->Replace(Entries());
}

// Asks for the whole list again instead of changing one entry. The cells in view follow only at
// the next Reload or SelectCategory.
void UIBoosterShop::UpdateCache(const std::string& /*name*/, int32_t /*id*/, int32_t /*level*/) {
    EntityFarmSettings* settings = EntityFarmSettings::Instance();
    upgradesCached = settings ? settings->ListAvailableUpgrades(1) : Upgrades{};
}

// ---- descriptions ----

std::string UIBoosterShop::ValueText(const UpgradeCached& upgrade) const {
    std::string value;
    switch (upgrade.Type) {
        case BonusType::Income:
            value = RoundedText(upgrade.Multiplier);
            break;
        // The multiplier of these kinds is shown in hundredths: 0.25 becomes 25. No percent sign
        // is added here.
        case BonusType::Time:
        case BonusType::SeedBonus:
            value = RoundedText(upgrade.Multiplier * 100.0f);
            break;
        case BonusType::OnceQuickSeed:
            value = DoubleShortenedHelper::ToStringShortened(upgrade.Multiplier);
            break;
        default:
            return {};
    }
    return "<color=#" + addColorString + ">" + value + "</color>";
}

BoosterInfo UIBoosterShop::GetInfo(const std::shared_ptr<UpgradeCached>& upgrade, bool isShort) const {
    BoosterInfo info(upgrade);
    if (!upgrade) return info;
    const IconOption* option = nullptr;
    // The first match wins, so an option for one named upgrade must stand before a general one
    // that would also match it.
    for (const IconOption& candidate : IconSelector) {
        if (candidate.Matches(*upgrade)) {
            option = &candidate;
            break;
        }
    }
    // The upgrade is kept even without a matching option, so the entry can still show its price
    // and be bought.
    if (!option) return info;
    const std::string value = ValueText(*upgrade);
    if (isShort) {
        info.Description = option->ShortDescription.InsertData({value, std::string()});
    } else {
        const ItemData* product = upgrade->Production.Get();
        // An upgrade without a product puts an empty string in place of {1}.
        info.Description = option->Description.InsertData({value, product ? Language::Get(product->Name()) : ""});
    }
    info.Icon = option->Icon;
    return info;
}

std::shared_ptr<UpgradeCached> UIBoosterShop::GetUpgrade(const AnyValue& data) {
    // An entry holds the bare upgrade until its cell is shown and swaps in a description, so both
    // forms are tried. A bank pack is neither and gives null.
    if (auto upgrade = data.RefAs<UpgradeCached>()) return upgrade;
    if (auto info = data.RefAs<BoosterInfo>()) return info->Upgrade;
    return nullptr;
}

IPooledScrollPanelItem* UIBoosterShop::GetVisibleBooster(const std::string& name, int32_t targetId) const {
    const PooledScrollPanel* list = BoosterList.Get();
    if (!list) return nullptr;
    for (const PooledScrollPanel::ItemLink& link : list->Elements()) {
        IPooledScrollPanelItem* cell = link.Cell();
        if (!cell) continue;
        const std::shared_ptr<UpgradeCached> upgrade = GetUpgrade(cell->Data());
        // The level is not compared, so the entry is still found once its next level has taken its
        // place.
        if (upgrade && upgrade->UpgradeName == name && upgrade->TargetID == targetId) return cell;
    }
    return nullptr;
}

void UIBoosterShop::OnItemShown(IPooledScrollPanelItem& item) {
    if (!OnBoosterShown) return;
    if (const std::shared_ptr<UpgradeCached> upgrade = GetUpgrade(item.Data()))
        ExtensionsCallbacks::Execute(OnBoosterShown, item, upgrade);
}

void UIBoosterShop::OnItemHide(IPooledScrollPanelItem& item) {
    if (!OnBoosterHidden) return;
    if (const std::shared_ptr<UpgradeCached> upgrade = GetUpgrade(item.Data()))
        ExtensionsCallbacks::Execute(OnBoosterHidden, item, upgrade);
}

// ---- the HUD message ----

void UIBoosterShop::ShowMesasge(const std::string& name, int32_t targetId, int32_t level) {
    const IUpgradeable* target = nullptr;
    if (targetId >= 0) {
        Player* player = Player::Current();
        const EntitiesController* entities = player ? player->Entities.Get() : nullptr;
        // Entity ids have 16 bits. Without the bound, 65536 would be cut to 0 and name a different
        // entity.
        if (entities && targetId <= 0xFFFF)
            target = dynamic_cast<const IUpgradeable*>(entities->GetEntityByID(static_cast<uint16_t>(targetId)));
    }
    const std::shared_ptr<UpgradeCached> upgrade = EntityFarmSettings::GetUpgradeInfo(name, level, target);
    if (!upgrade) return;
    // Needs only the authored options and the colour string, not the cached upgrades, so it also
    // works while the window is closed.
    const BoosterInfo info = GetInfo(upgrade, true);
    const ItemData* product = target ? target->Production() : nullptr;
    UIMessageList::Show(info.Description.value_or(std::string()), info.Icon.value_or(std::string()),
                        product ? product->Icon() : std::string());
}
