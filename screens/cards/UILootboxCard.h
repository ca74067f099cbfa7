#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Text.h"
#include "gui/controls/EnhancedButton.h"
#include "gui/windows/ItemPrefab.h"
#include "screens/cards/UILootboxProgressBar.h"
#include "world/views/ModeSwitcher.h"

class ItemData;

// The card of one seed or one won item: its name, the seed's level with the seeds gathered toward the next one on
// a bar, and a look chosen by the item's tags ("Locked" for a seed not found yet). The lootbox screens, the seed
// level-up message and a farm's seed chooser all show it.
class UILootboxCard : public ItemPrefab {
public:
    static constexpr const char* kLockedMode = "Locked";

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<UILootboxProgressBar> progressBar;
    engine::Ref<ModeSwitcher> cardModes;
    engine::Ref<EnhancedButton> buttonEffect;
    bool isClickable = true;

    bool IsClickable() const { return isClickable; }
    // The press effect follows the flag.
    void IsClickable(bool value);
    engine::Animator* Animation() const { return Anim.Get(); }

    using ItemPrefab::Init;
    // A seed shows its level (from 1) and the player's seeds over those the next level needs; any other item
    // shows the count.
    virtual void Init(const ItemData* item, double count);
    // "progress / toLevel" with the bar filled by the share.
    virtual void Init(const ItemData* item, int32_t level, double progress, double toLevel);
    void Init(const ItemData* item, int32_t level, std::string_view text, float fill);

    // The look named by the first of the item's tags that names one; else the first look.
    void SwitchMode(const ItemData* item);

    // The bar's share for progress over need. A need of 0 or less has no share to give: the bar is full once
    // there is any progress and empty before.
    static float Fill(double progress, double need);
    static bool IsSeed(const ItemData* item);

    static void Describe(engine::ClassBuilder<UILootboxCard>& c);

protected:
    // The look index now shown, -1 without looks.
    int32_t CurrentMode() const;
    // The icon with the text, as the cell shows an item.
    void ShowIcon(const ItemData* item, std::string_view text, bool white);
    void ShowTitle(const ItemData* item);
    void ShowLevel(int32_t level);
    void ShowLocked();
    // A seed's face: locked and not clickable, or its look, level, icon with the text and bar.
    void ShowSeed(const ItemData* item, bool unlocked, int32_t level, std::string_view text, float fill);
};
