/*
 * Draws an item's card through a chain of Init overloads: the count form works out the seed's
 * numbers, the progress form makes the text and the bar's share, and the text form fills the card.
 * In the text form a plain item takes look 0 and a white icon, while a seed goes through ShowSeed,
 * which ends early on the locked look. Each of these forms answers a null item with the base reset
 * alone. The bound child references are tested before use, so a card may lack some of them.
 */
#include "screens/cards/UILootboxCard.h"

#include <string>

#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/ExtensionsText.h"
#include "foundation/ItemData.h"
#include "player/Player.h"
#include "player/PlayerItems.h"

REGISTER_CLASS(UILootboxCard, ItemPrefab)

void UILootboxCard::Describe(engine::ClassBuilder<UILootboxCard>& c) {
    c.Field("titleText", &UILootboxCard::titleText)
        .Field("levelText", &UILootboxCard::levelText)
        .Field("progressBar", &UILootboxCard::progressBar)
        .Field("cardModes", &UILootboxCard::cardModes)
        .Field("buttonEffect", &UILootboxCard::buttonEffect)
        .Field("isClickable", &UILootboxCard::isClickable);
}

namespace {

// A missing player, item list or item counts as owning none, so callers need no checks of their
// own.
double OwnedCount(const ItemData* item) {
    const Player* player = Player::Current();
    PlayerItems* items = player ? player->Items.Get() : nullptr;
    return items && item ? items->ItemCount(item->id) : 0.0;
}

}  // namespace

bool UILootboxCard::IsSeed(const ItemData* item) {
    if (!item) return false;
    const auto settings = item->Settings();
    return settings && settings->IsSeed;
}

float UILootboxCard::Fill(double progress, double need) {
    // Dividing by a need of 0 would give infinity or NaN. The result is not capped here: 5 of 20
    // gives 0.25, but 30 of 20 gives 1.5 and is left for the bar to clamp.
    if (need <= 0.0) return progress > 0.0 ? 1.0f : 0.0f;
    return static_cast<float>(progress / need);
}

void UILootboxCard::IsClickable(bool value) {
    isClickable = value;
    if (EnhancedButton* effect = buttonEffect.Get()) effect->SetEnabled(value);
}

int32_t UILootboxCard::CurrentMode() const {
    const ModeSwitcher* modes = cardModes.Get();
    return modes ? modes->Mode() : -1;
}

void UILootboxCard::Init(const ItemData* item, double count) {
    if (!item) {
        GUIItem::Init();
        return;
    }
    if (IsSeed(item)) {
        // The level is shown one higher than returned, but the need is looked up by the returned
        // one: level 0 reads 1 and asks for GetSeedsToLevel(0). The `count` argument plays no part
        // for a seed, whose progress is what the player owns.
        const int32_t level = EntityFarmSettings::GetSeedLevel(item, 0);
        Init(item, level + 1, OwnedCount(item), EntityFarmSettings::GetSeedsToLevel(level));
        return;
    }
    Init(item, 0, count, 0.0);
}

void UILootboxCard::Init(const ItemData* item, int32_t level, double progress, double toLevel) {
    if (!item) {
        GUIItem::Init();
        return;
    }
    // The text form takes a view, so this string has to live until that call returns.
    const std::string text =
        DoubleShortenedHelper::ToStringShortened(progress) + " / " + DoubleShortenedHelper::ToStringShortened(toLevel);
    Init(item, level, std::string_view(text), Fill(progress, toLevel));
}

void UILootboxCard::Init(const ItemData* item, int32_t level, std::string_view text, float fill) {
    if (!item) {
        GUIItem::Init();
        return;
    }
    ShowTitle(item);
    if (!IsSeed(item)) {
        // Set again on each fill, because the same card may have shown a locked seed before.
        IsClickable(true);
        if (cardModes) cardModes->Mode(0);
        ShowIcon(item, text, true);
        return;
    }
    ShowSeed(item, EntityFarmSettings::IsSeedUnlocked(item), level, text, fill);
}

void UILootboxCard::ShowSeed(const ItemData* item, bool unlocked, int32_t level, std::string_view text, float fill) {
    IsClickable(unlocked);
    // The flag now equals `unlocked`. A locked seed leaves here, so its level, icon text and bar
    // are not written.
    if (!isClickable) {
        ShowLocked();
        return;
    }
    SwitchMode(item);
    ShowLevel(level);
    ShowIcon(item, text, false);
    if (progressBar) progressBar->UpdateProgressBar(fill);
}

void UILootboxCard::SwitchMode(const ItemData* item) {
    ModeSwitcher* modes = cardModes.Get();
    if (!modes) return;
    // Tag bits are read against the database that owns the item, and the shared one serves when
    // there is no owner.
    const ItemDatabase* items = item ? item->Owner() : nullptr;
    if (!items) items = ItemDatabase::instance();
    if (item && items) {
        const size_t n = std::min(items->Tags.size(), static_cast<size_t>(ItemDatabase::kMaxTags));
        for (size_t i = 0; i < n; ++i) {
            // Bit i of the mask stands for Tags[i], and low bits win. With a mask of 6, Tags[1] is
            // tried first, and Tags[2] only if no look carries the name of Tags[1].
            if ((static_cast<uint32_t>(item->TagMask) >> i & 1u) == 0) continue;
            const int32_t look = modes->ModeIndex(items->Tags[i]);
            if (look < 0) continue;
            modes->Mode(look);
            return;
        }
    }
    // Reached without tags, without a database or without a matching look. Setting look 0 also
    // clears the look of an item shown earlier.
    modes->Mode(0);
}

void UILootboxCard::ShowIcon(const ItemData* item, std::string_view text, bool white) {
    // An item without an icon path passes a null sprite instead of asking the assets for an empty
    // path.
    std::shared_ptr<engine::Sprite> icon =
        item->Icon().empty() ? nullptr : engine::RenderAssets::SpriteAt(item->Icon());
    if (white)
        ItemPrefab::Init(std::move(icon), engine::Color::White(), text);
    else
        ItemPrefab::Init(std::move(icon), text);
}

void UILootboxCard::ShowTitle(const ItemData* item) {
    if (titleText) titleText->SetText(ExtensionsText::CapitalLocalize(item->Name()));
}

void UILootboxCard::ShowLevel(int32_t level) {
    if (levelText) levelText->SetText(std::to_string(level));
}

void UILootboxCard::ShowLocked() {
    GUIItem::Init();
    // The look is chosen by name, so its place among the looks does not matter here.
    if (cardModes) cardModes->SetMode(kLockedMode);
}
