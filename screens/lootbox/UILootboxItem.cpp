/*
 * Shows one lootbox entry and keeps it in step with what the player owns. SetLootboxItem stores
 * the lootbox and the click action, then UpdateUI works out availability and the owned count and
 * hands them to ShowTarget, ShowPrice and RefreshGreyOut. A click runs the stored action and then
 * UpdateUI again, so the entry follows the result without being set anew. Widgets are looked up
 * through references at each use, and an entry lacking one of them skips just that part.
 */
#include "screens/lootbox/UILootboxItem.h"

#include <string>
#include <utility>

#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/ExtensionsText.h"
#include "foundation/ItemData.h"
#include "player/LootboxController.h"
#include "visuals/Materials.h"

REGISTER_CLASS(UILootboxItem, engine::Behaviour)

namespace {

// An empty path yields a null sprite without asking the render assets, so an item with no icon
// clears the image.
std::shared_ptr<engine::Sprite> SpriteOf(const std::string& path) {
    return path.empty() ? nullptr : engine::RenderAssets::SpriteAt(path);
}

}  // namespace

void UILootboxItem::Describe(engine::ClassBuilder<UILootboxItem>& c) {
    c.Field("_lootboxName", &UILootboxItem::_lootboxName)
        .Field("_lootboxIcon", &UILootboxItem::_lootboxIcon)
        .Field("_lootboxDescription", &UILootboxItem::_lootboxDescription)
        .Field("_lootboxCount", &UILootboxItem::_lootboxCount)
        .Field("_lootboxCountText", &UILootboxItem::_lootboxCountText)
        .Field("_lootboxButton", &UILootboxItem::_lootboxButton)
        .Field("_lootboxButtonEffect", &UILootboxItem::_lootboxButtonEffect)
        .Field("_lootboxButtonText", &UILootboxItem::_lootboxButtonText)
        .Field("_lootboxButtonIcon", &UILootboxItem::_lootboxButtonIcon)
        .Field("GreyOutTargets", &UILootboxItem::GreyOutTargets);
}

// _lastLootboxItem and _clickButtonAction are left out and start empty. A copy that kept the item
// would have SetLootboxItem refuse that same lootbox as already shown.
UILootboxItem::UILootboxItem(const UILootboxItem& other)
    : engine::Behaviour(other),
      _lootboxName(other._lootboxName),
      _lootboxIcon(other._lootboxIcon),
      _lootboxDescription(other._lootboxDescription),
      _lootboxCount(other._lootboxCount),
      _lootboxCountText(other._lootboxCountText),
      _lootboxButton(other._lootboxButton),
      _lootboxButtonEffect(other._lootboxButtonEffect),
      _lootboxButtonText(other._lootboxButtonText),
      _lootboxButtonIcon(other._lootboxButtonIcon),
      GreyOutTargets(other.GreyOutTargets) {}

void UILootboxItem::Awake() {
    engine::Button* button = _lootboxButton.Get();
    if (!button) return;
    // The action first, so that the entry shows what it did.
    button->OnClick().AddListener([this] {
        if (_clickButtonAction && _lastLootboxItem) _clickButtonAction(_lastLootboxItem.Get());
    });
    button->OnClick().AddListener([this] { UpdateUI(); });
}

void UILootboxItem::OnDestroy() {
    // This clears the button's whole listener list, including listeners added from elsewhere.
    if (engine::Button* button = _lootboxButton.Get()) button->OnClick().RemoveAllListeners();
}

bool UILootboxItem::SetLootboxItem(LootboxItem* lootbox, ClickAction callback) {
    // A repeated lootbox is refused together with its callback: the earlier action stays in force
    // and nothing is redrawn. To refresh the same lootbox, call UpdateUI.
    if (!lootbox || lootbox == _lastLootboxItem.Get()) return false;
    _lastLootboxItem = lootbox;
    _clickButtonAction = std::move(callback);
    // UpdateUI reads the stored item, so it has to come after the assignment.
    UpdateUI();
    return true;
}

void UILootboxItem::UpdateUI() {
    LootboxItem* lootbox = _lastLootboxItem.Get();
    if (!lootbox) return;
    const bool available = LootboxController::EnableBuyLootbox(lootbox) || LootboxController::EnableOpenLootbox(lootbox);
    if (engine::Button* button = _lootboxButton.Get()) button->SetInteractable(available);
    if (EnhancedButton* effect = _lootboxButtonEffect.Get()) effect->SetEnabled(available);

    // The count stays 0 when the lootbox has no target item, and ShowPrice then shows the price
    // instead of the free caption.
    int32_t owned = 0;
    if (ItemData* target = lootbox->ItemTarget()) {
        owned = LootboxController::GetLootboxCount(lootbox);
        ShowTarget(*target, owned);
    }
    const Item price = lootbox->ItemSource();
    if (price.Data()) ShowPrice(price, owned);
    RefreshGreyOut(available);
}

void UILootboxItem::ShowTarget(ItemData& target, int32_t owned) {
    if (engine::Text* name = _lootboxName.Get()) name->SetText(ExtensionsText::CapitalLocalize(target.Name()));
    if (engine::UIImage* icon = _lootboxIcon.Get()) icon->SetSprite(SpriteOf(target.Icon()));
    if (engine::Text* description = _lootboxDescription.Get())
        description->SetText(target.GetDecription(ItemDescription::Type::info));
    // The badge is hidden at 0, though its text is still written below.
    if (engine::UIImage* badge = _lootboxCount.Get()) badge->Owner().SetActive(owned > 0);
    if (engine::Text* text = _lootboxCountText.Get())
        text->SetText(DoubleShortenedHelper::ToStringShortened(static_cast<double>(owned)));
}

// An owned box is opened without paying. With 3 owned the button reads the "free" caption and its
// price icon is hidden; with none owned and a price of 50 it shows 50 beside the icon.
void UILootboxItem::ShowPrice(const Item& price, int32_t owned) {
    if (engine::Text* text = _lootboxButtonText.Get())
        text->SetText(owned > 0 ? ExtensionsText::CapitalLocalize("free")
                                : DoubleShortenedHelper::ToStringShortened(price.Count()));
    if (engine::UIImage* icon = _lootboxButtonIcon.Get()) {
        icon->Owner().SetActive(owned <= 0);
        icon->SetSprite(SpriteOf(price.Icon()));
    }
}

void UILootboxItem::RefreshGreyOut(bool available) {
    // The material is fetched once and shared by the targets, and it is set in both directions, so
    // an entry that becomes available again loses its grey look.
    const std::shared_ptr<engine::Material> look =
        Materials::Get(available ? MaterialType::UINormalMasked : MaterialType::Grayscale);
    for (const engine::Ref<engine::Graphic>& target : GreyOutTargets)
        if (engine::Graphic* graphic = target.Get()) graphic->SetMaterial(look);
}
