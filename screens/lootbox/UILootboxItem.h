#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "gui/controls/EnhancedButton.h"
#include "player/LootboxItem.h"

// One lootbox kind in the list window: its name, icon and description, how many the player owns, and a button
// that opens an owned box or buys one. The entry greys out while the box can be neither opened nor bought.
class UILootboxItem : public engine::Behaviour {
public:
    using ClickAction = std::function<void(LootboxItem*)>;

    engine::Ref<engine::Text> _lootboxName;
    engine::Ref<engine::UIImage> _lootboxIcon;
    engine::Ref<engine::Text> _lootboxDescription;
    engine::Ref<engine::UIImage> _lootboxCount;
    engine::Ref<engine::Text> _lootboxCountText;
    engine::Ref<engine::Button> _lootboxButton;
    engine::Ref<EnhancedButton> _lootboxButtonEffect;
    engine::Ref<engine::Text> _lootboxButtonText;
    engine::Ref<engine::UIImage> _lootboxButtonIcon;
    std::vector<engine::Ref<engine::Graphic>> GreyOutTargets;
    engine::Ref<LootboxItem> _lastLootboxItem;
    ClickAction _clickButtonAction;

    UILootboxItem() = default;
    // A template copy takes the authored fields only.
    UILootboxItem(const UILootboxItem& other);

    // False for none or the kind already shown; otherwise shows it, with the button's action.
    bool SetLootboxItem(LootboxItem* lootbox, ClickAction callback);
    void UpdateUI();
    void RefreshGreyOut(bool available);

    static void Describe(engine::ClassBuilder<UILootboxItem>& c);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowTarget(ItemData& target, int32_t owned);
    void ShowPrice(const Item& price, int32_t owned);
};
