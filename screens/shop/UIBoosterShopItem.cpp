/*
 * Shows one shop entry in a pooled list cell and carries out its purchase. OnShow swaps a bare
 * upgrade for its description and picks the look for an upgrade, a bank pack or unknown data;
 * OnHide gives back the pictures and the subscription, so the cell can take another entry. While
 * an upgrade is shown, changes to the player's items decide anew whether it is greyed out. Both
 * the tap and the video button lead to ActivateBooster, which takes the price if there is one,
 * applies the upgrade and has the shop reload its list.
 */
#include "screens/shop/UIBoosterShopItem.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/render/RenderAssets.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/InvariantNumber.h"
#include "foundation/ItemData.h"
#include "gui/Language.h"
#include "player/DisplayType.h"
#include "player/Payment.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "player/VirtualGood.h"
#include "screens/shop/BoosterInfo.h"
#include "screens/shop/UIBoosterShop.h"
#include "visuals/Materials.h"

REGISTER_CLASS(UIBoosterShopItem, engine::Behaviour)

namespace {

void SetSprite(engine::UIImage* image, const std::string& path) {
    // An empty path clears the image; a reused cell would otherwise keep the sprite of its last
    // entry.
    if (image) image->SetSprite(path.empty() ? nullptr : engine::RenderAssets::SpriteAt(path));
}

void SetText(engine::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

PlayerItems* OwnItems() {
    Player* player = Player::Current();
    return player ? player->Items.Get() : nullptr;
}

// A copy goes back to the storage object, unless the window is being taken down with it.
void ReturnPicture(MobPrefabPool* slot, engine::Object* storage) {
    if (!slot) return;
    const engine::Object* shown = slot->CurrentPrefab();
    if ((shown && shown->IsDestroying()) || !storage || storage->IsDestroying())
        slot->Deinit();
    else
        slot->Deinit(storage);
}

// An empty path gives null, which is how a pack without a picture or sticker reaches the slot's
// Init.
engine::Object* PictureTemplate(const std::string& path) {
    return path.empty() ? nullptr : engine::SceneLoader::Current().Template(path);
}

}  // namespace

void UIBoosterShopItem::Describe(engine::ClassBuilder<UIBoosterShopItem>& c) {
    c.Field("Owner", &UIBoosterShopItem::shop)
        .Field("Modes", &UIBoosterShopItem::Modes)
        .Field("PoolStorage", &UIBoosterShopItem::PoolStorage)
        .Field("Description", &UIBoosterShopItem::Description)
        .Field("DescriptionIcon", &UIBoosterShopItem::DescriptionIcon)
        .Field("BundleIcon", &UIBoosterShopItem::BundleIcon)
        .Field("BundleSticker", &UIBoosterShopItem::BundleSticker)
        .Field("BundleAmount", &UIBoosterShopItem::BundleAmount)
        .Field("TargetPanel", &UIBoosterShopItem::TargetPanel)
        .Field("TargetIcon", &UIBoosterShopItem::TargetIcon)
        .Field("Price", &UIBoosterShopItem::Price)
        .Field("PriceIcon", &UIBoosterShopItem::PriceIcon)
        .Field("Button", &UIBoosterShopItem::Button)
        .Field("AdButton", &UIBoosterShopItem::AdButton)
        .Field("ButtonEffect", &UIBoosterShopItem::ButtonEffect)
        .Field("GreyOutTargets", &UIBoosterShopItem::GreyOutTargets)
        .Field("GardenNumber", &UIBoosterShopItem::GardenNumber);
    c.Operation("OnTap", &UIBoosterShopItem::OnTap);
}

// Copies the authored references but leaves out itemsToken_, so a cell cloned from a listening one
// starts without a subscription and cannot end that of its source. A new authored field has to be
// added to this list too, or clones lose it.
UIBoosterShopItem::UIBoosterShopItem(const UIBoosterShopItem& other)
    : engine::Behaviour(other),
      IPooledScrollPanelItem(other),
      shop(other.shop),
      Modes(other.Modes),
      PoolStorage(other.PoolStorage),
      Description(other.Description),
      DescriptionIcon(other.DescriptionIcon),
      BundleIcon(other.BundleIcon),
      BundleSticker(other.BundleSticker),
      BundleAmount(other.BundleAmount),
      TargetPanel(other.TargetPanel),
      TargetIcon(other.TargetIcon),
      Price(other.Price),
      PriceIcon(other.PriceIcon),
      Button(other.Button),
      AdButton(other.AdButton),
      ButtonEffect(other.ButtonEffect),
      GreyOutTargets(other.GreyOutTargets),
      GardenNumber(other.GardenNumber) {}

void UIBoosterShopItem::Awake() {
    if (engine::Button* button = Button.Get()) button->OnClick().AddListener([this] { OnTap(); });
    if (UIWatchAdButton* video = AdButton.Get()) video->onActivate.AddListener([this] { AdsActivateBooster(); });
}

void UIBoosterShopItem::OnDestroy() {
    StopListening();
}

// The pointer is borrowed: data keeps the object alive, so it must not be used after data is set
// to something else.
BoosterInfo* UIBoosterShopItem::Info() const {
    return data.RefAs<BoosterInfo>().get();
}

// ---- filling ----

void UIBoosterShopItem::OnShow() {
    // After this swap Info finds the entry, which GreyOut, ItemsChanged and ActivateBooster depend
    // on. Without a shop the description has no words or icon but still holds the upgrade.
    if (auto upgrade = data.RefAs<UpgradeCached>()) {
        const UIBoosterShop* window = shop.Get();
        data = std::make_shared<BoosterInfo>(window ? window->GetInfo(upgrade, false) : BoosterInfo(upgrade));
    }
    // Hidden for every entry first, because the cell may last have shown one with a number;
    // ShowUpgrade turns it on again where it applies.
    if (engine::Text* number = GardenNumber.Get()) {
        if (engine::Object* holder = number->Owner().Parent()) holder->SetActive(false);
    }
    // The upgrade is checked here because ShowUpgrade dereferences it at once; a description
    // without one ends in the unknown look.
    if (BoosterInfo* info = Info(); info && info->Upgrade)
        ShowUpgrade(*info);
    else if (auto good = data.RefAs<VirtualGood>())
        ShowBankGood(*good);
    else
        ShowUnknown();
}

void UIBoosterShopItem::ShowUpgrade(BoosterInfo& info) {
    const UpgradeCached& upgrade = *info.Upgrade;
    EntityFarmSettings* settings = EntityFarmSettings::Instance();
    const bool video = settings && settings->CanShowVideo(info.Upgrade);
    // OnTap reads this mode back to decide between the video and the price.
    if (ModeSwitcher* modes = Modes.Get()) modes->Mode(video ? ForVideo : ForPrice);
    // Only ids that fit into 16 bits are looked up, as the cast would turn a larger one into
    // another farm's id.
    if (upgrade.TargetID >= 0 && upgrade.TargetID <= 0xFFFF) {
        const IUpgradeable* farm = EntityFarmSettings::GetUpgradeableData(static_cast<uint16_t>(upgrade.TargetID));
        engine::Text* number = GardenNumber.Get();
        if (farm && farm->Tier() > 0 && number) {
            if (engine::Object* holder = number->Owner().Parent()) holder->SetActive(true);
            number->SetText(std::to_string(farm->Tier()));
        }
    }
    const std::string bonusIcon = info.Icon.value_or(std::string());
    const ItemData* product = upgrade.Production.Get();
    const bool productIcon = product && !product->Icon().empty();
    SetText(Description.Get(), info.Description.value_or(std::string()));
    // With a product icon the main image shows the product and the target panel shows the bonus.
    // Without one the bonus takes the main image and the panel is hidden.
    SetSprite(DescriptionIcon.Get(), productIcon ? product->Icon() : bonusIcon);
    SetText(Price.Get(), DoubleShortenedHelper::ToStringShortened(upgrade.Price.Count()));
    if (engine::UIImage* icon = PriceIcon.Get()) {
        const ItemData* priceItem = upgrade.Price.Data();
        SetSprite(icon, priceItem ? priceItem->Icon() : std::string());
        // ShowBankGood switches this image off, so a reused cell has to switch it on again.
        icon->SetEnabled(true);
    }
    if (engine::Object* panel = TargetPanel.Get()) panel->SetActive(productIcon);
    SetSprite(TargetIcon.Get(), bonusIcon);
    GreyOut(video);
    // A cell filled again without being hidden in between would otherwise hold two subscriptions,
    // with the token of the first one lost.
    StopListening();
    itemsToken_ = PlayerItems::OnGlobalItemsUpdate.Subscribe(
        [self = engine::Ref<UIBoosterShopItem>(this)](int32_t id, double, engine::Object*) {
            if (UIBoosterShopItem* item = self.Get()) item->ItemsChanged(id);
        });
}

void UIBoosterShopItem::ShowBankGood(VirtualGood& good) {
    if (ModeSwitcher* modes = Modes.Get()) modes->Mode(BankGood);
    if (MobPrefabPool* picture = BundleIcon.Get()) picture->Init(PictureTemplate(good.Image));
    if (MobPrefabPool* sticker = BundleSticker.Get()) sticker->Init(PictureTemplate(good.Sticker));
    // The words come from the pack's tag: a tag of pack1 reads the text pack1_info.
    SetText(Description.Get(), Language::Get(good.Tag + "_info"));
    SetText(Price.Get(), good.PriceText());
    if (engine::UIImage* icon = PriceIcon.Get()) icon->SetEnabled(false);
    SetText(BundleAmount.Get(), InvariantNumber::Format(good.Amount()));
    // With no upgrade in the data GreyOut finds the entry payable, which gives a reused cell its
    // normal material and a pressable button back.
    GreyOut(false);
}

void UIBoosterShopItem::ShowUnknown() {
    if (ModeSwitcher* modes = Modes.Get()) modes->Mode(ForPrice);
    SetText(Description.Get(), std::string());
    SetSprite(DescriptionIcon.Get(), std::string());
    SetText(Price.Get(), "???");
    SetSprite(PriceIcon.Get(), std::string());
}

void UIBoosterShopItem::OnHide() {
    ReturnPicture(BundleIcon.Get(), PoolStorage.Get());
    ReturnPicture(BundleSticker.Get(), PoolStorage.Get());
    StopListening();
}

void UIBoosterShopItem::StopListening() {
    if (itemsToken_.IsSet()) PlayerItems::OnGlobalItemsUpdate.Unsubscribe(itemsToken_);
    // The emptied token makes a second call do nothing, as when OnDestroy follows OnHide.
    itemsToken_ = {};
}

void UIBoosterShopItem::ItemsChanged(int32_t id) {
    BoosterInfo* info = Info();
    if (!info || !info->Upgrade) return;
    // Asked on every change: the answer may make this the upgrade offered for a video, though the look stays.
    EntityFarmSettings* settings = EntityFarmSettings::Instance();
    const bool video = settings && settings->CanShowVideo(info->Upgrade);
    // A change to another item cannot alter whether this price can be paid, so the look is redone
    // only for the price's own item.
    if (id == info->Upgrade->Price.id()) GreyOut(video);
}

void UIBoosterShopItem::GreyOut(bool video) {
    bool canPay = true;
    const BoosterInfo* info = Info();
    // An upgrade priced in gems is not greyed out, however few the player has: the tap goes
    // through to ActivateBooster, which shows the bank when the price cannot be taken.
    if (info && info->Upgrade && info->Upgrade->Price.id() != Item::GemID()) {
        PlayerItems* items = OwnItems();
        const Item& price = info->Upgrade->Price;
        // An exact match is enough: 50 owned pays a price of 50, 49 does not. Without a player the
        // price counts as out of reach.
        canPay = items && price.Count() <= items->ItemCount(price.id());
    }
    const std::shared_ptr<engine::Material> look =
        Materials::Get(canPay ? MaterialType::UINormalMasked : MaterialType::Grayscale);
    for (auto target = GreyOutTargets.rbegin(); target != GreyOutTargets.rend(); ++target)
        if (engine::UIImage* image = target->Get()) image->SetMaterial(look);
    // An entry offered for a video stays pressable even when its images are grey, because the
    // video stands in for the price.
    const bool pressable = video || canPay;
    if (engine::Button* button = Button.Get()) button->SetInteractable(pressable);
    if (EnhancedButton* effect = ButtonEffect.Get()) effect->SetEnabled(pressable);
}

// ---- buying ----

void UIBoosterShopItem::OnTap() {
    const ModeSwitcher* modes = Modes.Get();
    if (modes && modes->Mode() == ForVideo) {
        // Nothing is applied here; AdsActivateBooster does that when the button raises onActivate.
        if (UIWatchAdButton* video = AdButton.Get()) video->Activate();
        return;
    }
    ActivateBooster(false);
}

void UIBoosterShopItem::AdsActivateBooster() {
    ActivateBooster(true);
    if (EntityFarmSettings* settings = EntityFarmSettings::Instance()) settings->SetPrevTimeForAds();
}

void UIBoosterShopItem::ActivateBooster(bool video) {
    const BoosterInfo* info = Info();
    if (!info || !info->Upgrade) return;
    // The entry may be rebound while the purchase runs: what it needs is kept here.
    const std::shared_ptr<UpgradeCached> upgrade = info->Upgrade;
    const Item price = upgrade->Price;
    const engine::Ref<UIBoosterShop> window = shop;
    engine::Object* source = window ? &window->Owner() : nullptr;
    // A price without item data counts as free, like an upgrade earned by a video, and skips both
    // the payment and the refund.
    const bool free = video || !price.Data();
    PlayerItems* items = OwnItems();
    if (!free) {
        // Paid before it is applied, so no upgrade is ever had for nothing and its listeners see the price gone.
        if (!items || !items->CanRemoveItem(&price) || !items->RemoveItem(&price, source, DisplayType::Normal)) {
            // Nothing has been taken at this point, so there is nothing to give back.
            Payment::ShowBank(price.id());
            return;
        }
    }
    if (!EntityFarmSettings::ApplyUpgrade(upgrade.get())) {
        // Only a price that was really taken is returned; otherwise a failed video upgrade would
        // hand the player its price as a gift.
        if (!free) {
            if (items) items->AddItem(&price, source, PlayerItems::ProcessMethod::NoCheck, DisplayType::Normal);
            engine::Log::Error("The upgrade " + upgrade->DisplayName() + " could not be applied; its price " +
                               price.ToString() + " was given back");
        }
        Payment::ShowBank(price.id());
        return;
    }
    // Reached only after success, so the list can offer what follows the level just bought. The
    // Ref is asked again because the shop may have gone away during the purchase.
    if (UIBoosterShop* owner = window.Get()) owner->Reload();
}
