#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "gui/windows/WindowBase.h"
#include "player/LootboxDatabase.h"
#include "screens/lootbox/UILootboxCardCategories.h"
#include "screens/lootbox/UILootboxItem.h"

class LootboxItem;
class LootboxesOpenedInterface;

// The lootbox list: one entry per kind of the catalogue, each opening an owned box or buying one and opening it at
// once, and below them the player's seed collection, filled card by card. An opened box goes on in the opening
// window.
class LootboxesInterface : public WindowBase {
public:
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::ScrollRect> _scrollRect;
    // One per kind, in the catalogue's order.
    std::vector<engine::Ref<UILootboxItem>> _lootboxItems;
    std::vector<engine::Ref<UILootboxCardCategories>> _cardCategories;
    // Taken from the window manager when the content leaves it unbound.
    engine::Ref<LootboxesOpenedInterface> _lootboxesOpenedInterface;
    // The catalogue, taken at every opening.
    engine::Ref<LootboxDatabase> _database;

    static LootboxesInterface* instance() { return GetElement<LootboxesInterface>(); }

    static void Show();
    // The bank on the gem; this window opens again once the bank and every other window have closed.
    static void ShowBank();
    // How often ShowBank asked for the window to come back.
    static int ReopenRequests() { return reopenRequests_; }
    static void ResetReopenRequests() { reopenRequests_ = 0; }

    void UpdateLootboxes();
    // An entry's button: opens an owned box, else buys one and opens it.
    void ClickBuyOrOpen(LootboxItem* lootbox);
    void OpenedLootboxWindow();
    engine::Routine FillItems();
    void ClearItems();

    static void Describe(engine::ClassBuilder<LootboxesInterface>& c);

protected:
    void OnOpen() override;
    void OnClose() override;
    void OnDisable() override;

private:
    static inline int reopenRequests_ = 0;
};
