/*
 * Sorts a batch of items into the filters' lists by comparing tag bits, and fills those lists with
 * cards over time. Awake cuts the filters' masks first, and AddItems then asks Shows about each
 * item for each filter in turn. Clear only empties the lists, so stopping a routine that is still
 * dealing is up to whoever started it.
 */
#include "screens/lootbox/UILootboxCardCategories.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "foundation/ItemData.h"
#include "foundation/ItemDatabase.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "screens/cards/UILootboxCard.h"

REGISTER_CLASS(UILootboxCardCategories, engine::Behaviour)

void UILootboxCardCategories::Filter::Describe(engine::ClassBuilder<Filter>& c) {
    c.Field("ItemFilter", &Filter::ItemFilter)
        .Field("ItemTagInclude", &Filter::ItemTagInclude)
        .Field("ItemTagExclude", &Filter::ItemTagExclude)
        .Field("IncludeUntagged", &Filter::IncludeUntagged)
        .Field("List", &Filter::List);
}

void UILootboxCardCategories::Describe(engine::ClassBuilder<UILootboxCardCategories>& c) {
    c.Field("Filters", &UILootboxCardCategories::Filters);
}

bool UILootboxCardCategories::Filter::Shows(int32_t tagMask) const {
    // A tag mask of 0 can never meet ItemTagInclude, so untagged items pass by IncludeUntagged
    // alone. With include 6 and exclude 4, mask 2 is shown, while mask 6 is refused because it
    // shares bit 4.
    return (tagMask == 0 && IncludeUntagged) || ((tagMask & ItemTagInclude) != 0 && (tagMask & ItemTagExclude) == 0);
}

void UILootboxCardCategories::Awake() {
    // Masks are cut to the tags the database has. With 32 tags the shift wraps and the mask is 0; the sample keeps
    // fewer, and a content test holds it there.
    const ItemDatabase* database = ItemDatabase::instance();
    const uint32_t tags = database ? static_cast<uint32_t>(database->Tags.size()) % 32u : 0u;
    // One bit per known tag: 5 tags give 31. Without a database the mask is 0.
    const int32_t mask = static_cast<int32_t>((1u << tags) - 1u);
    for (Filter& filter : Filters) {
        if (filter.ItemFilter != INT_MAX) filter.ItemTagInclude &= mask;
        if (filter.ItemTagExclude != INT_MAX) filter.ItemTagExclude &= mask;
    }
}

// The items are taken by value, so the routine keeps its own copy across the waits.
engine::Routine UILootboxCardCategories::AddItems(std::vector<engine::Ref<ItemData>> items) {
    co_await engine::Wait::NextFrame();
    int index = 0;
    for (size_t f = 0; f < Filters.size(); ++f) {
        if (!Filters[f].List) continue;
        for (const engine::Ref<ItemData>& entry : items) {
            const ItemData* item = entry.Get();
            // The list may be gone by the time a wait is over.
            GUIList* list = Filters[f].List.Get();
            // A skipped item uses up neither an index nor a delay; an item that suits two filters
            // gets a card in both lists.
            if (!item || !list || !Filters[f].Shows(item->TagMask)) continue;
            auto* card = list->GetItem<UILootboxCard>(index, true);
            if (card) {
                const Player* player = Player::Current();
                // The count is read as the card is dealt, and is 0 while there is no player.
                card->Init(item, player && player->Items ? player->Items->ItemCount(item->id) : 0.0);
                card->IsClickable(false);
            }
            ++index;
            co_await engine::Wait::Seconds(kCardDelay);
        }
    }
}

void UILootboxCardCategories::Clear() {
    for (Filter& filter : Filters)
        if (GUIList* list = filter.List.Get()) list->Clear();
}
