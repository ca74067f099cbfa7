/*
 * Fills a seed card for one farm, going past the inherited Init chain to ShowTitle and ShowSeed
 * directly, so that the lock depends on the farm as well as the seed.
 */
#include "screens/cards/UIRecipeCard.h"

#include <string>

#include "engine/reflect/ClassRegistry.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/ItemData.h"
#include "player/Player.h"
#include "player/PlayerItems.h"

REGISTER_CLASS(UIRecipeCard, UILootboxCard)

void UIRecipeCard::Init(const ItemData* item, const EntityFarm* farm) {
    if (!item) {
        GUIItem::Init();
        return;
    }
    const int32_t level = EntityFarmSettings::GetSeedLevel(item, 0);
    const Player* player = Player::Current();
    const double count = player && player->Items ? player->Items->ItemCount(item->id) : 0.0;
    const double need = EntityFarmSettings::GetSeedsToLevel(level);
    const std::string text =
        DoubleShortenedHelper::ToStringShortened(count) + " / " + DoubleShortenedHelper::ToStringShortened(need);
    ShowTitle(item);
    if (!IsSeed(item)) return;
    // The level goes out without the added 1 of the inherited count form: level 2 reads 2 here and
    // 3 there, with the same need.
    ShowSeed(item, EntityFarmSettings::IsSeedUnlocked(item, farm), level, text, Fill(count, need));
}
