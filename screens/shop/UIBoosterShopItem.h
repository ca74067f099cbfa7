#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "foundation/AnyValue.h"
#include "foundation/Callback.h"
#include "gui/controls/EnhancedButton.h"
#include "gui/controls/IPooledScrollPanelItem.h"
#include "services/UIWatchAdButton.h"
#include "visuals/MobPrefabPool.h"
#include "world/views/ModeSwitcher.h"

class BoosterInfo;
class UIBoosterShop;
class VirtualGood;

// One entry of the booster shop's list: an upgrade for its price or for a video, or a bank pack.
class UIBoosterShopItem : public engine::Behaviour, public IPooledScrollPanelItem {
public:
    // The looks of Modes.
    enum Look : int32_t { ForPrice = 0, BankGood = 1, ForVideo = 2 };

    // Authored as "Owner": the shop window.
    engine::Ref<UIBoosterShop> shop;
    engine::Ref<ModeSwitcher> Modes;
    // Where a pack's picture copies wait while the entry is hidden.
    engine::Ref<engine::Object> PoolStorage;
    engine::Ref<engine::Text> Description;
    engine::Ref<engine::UIImage> DescriptionIcon;
    engine::Ref<MobPrefabPool> BundleIcon;
    engine::Ref<MobPrefabPool> BundleSticker;
    engine::Ref<engine::Text> BundleAmount;
    engine::Ref<engine::Object> TargetPanel;
    engine::Ref<engine::UIImage> TargetIcon;
    engine::Ref<engine::Text> Price;
    engine::Ref<engine::UIImage> PriceIcon;
    engine::Ref<engine::Button> Button;
    engine::Ref<UIWatchAdButton> AdButton;
    engine::Ref<EnhancedButton> ButtonEffect;
    std::vector<engine::Ref<engine::UIImage>> GreyOutTargets;
    engine::Ref<engine::Text> GardenNumber;
    // An upgrade, its description once shown, or a bank pack.
    AnyValue data;

    UIBoosterShopItem() = default;
    // A copy from the template shows nothing yet and listens to nothing.
    UIBoosterShopItem(const UIBoosterShopItem& other);

    const AnyValue& Data() const override { return data; }
    void SetData(AnyValue value) override { data = std::move(value); }
    engine::Object& GameObject() const override { return Owner(); }
    engine::Transform& transform() const override { return GetTransform(); }
    void OnShow() override;
    void OnHide() override;

    // The buy button: the video in the video look, else the purchase.
    void OnTap();
    // The video was watched (or skipped for gems).
    void AdsActivateBooster();
    void ActivateBooster(bool video);
    // Grey when the price cannot be paid; gem prices never grey out, and a video entry stays pressable.
    void GreyOut(bool video);

    static void Describe(engine::ClassBuilder<UIBoosterShopItem>& c);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowUpgrade(BoosterInfo& info);
    void ShowBankGood(VirtualGood& good);
    void ShowUnknown();
    void ItemsChanged(int32_t id);
    void StopListening();
    // The upgrade of the bound data, none for a pack.
    BoosterInfo* Info() const;

    Callback<void(int32_t, double, engine::Object*)>::Token itemsToken_;
};
