/*
 * Ties the catalogue's lootboxes to the window's entries and carries a click through to the
 * opening window. OnOpen fetches the catalogue, fills the entries and starts FillItems, which
 * builds the card sections over several frames. An entry's click comes back to ClickBuyOrOpen,
 * which opens or buys through LootboxController. On success this window closes and the opening
 * window takes over, reading the opened box from the controller.
 */
#include "screens/lootbox/LootboxesInterface.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/ui/RectTransform.h"
#include "entities/farms/EntityFarmSettings.h"
#include "gui/GUIManager.h"
#include "player/Item.h"
#include "player/LootboxController.h"
#include "player/LootboxItem.h"
#include "player/Payment.h"
#include "screens/lootbox/LootboxesOpenedInterface.h"

REGISTER_CLASS(LootboxesInterface, WindowBase)

void LootboxesInterface::Describe(engine::ClassBuilder<LootboxesInterface>& c) {
    c.Field("_closeButton", &LootboxesInterface::_closeButton)
        .Field("_scrollRect", &LootboxesInterface::_scrollRect)
        .Field("_lootboxItems", &LootboxesInterface::_lootboxItems)
        .Field("_cardCategories", &LootboxesInterface::_cardCategories)
        .Field("_lootboxesOpenedInterface", &LootboxesInterface::_lootboxesOpenedInterface);
}

void LootboxesInterface::Show() {
    GUIManager::OpenWindow<LootboxesInterface>();
}

void LootboxesInterface::ShowBank() {
    Payment::ShowBank(Item::GemID());
    // Counted even when there is no window to queue.
    ++reopenRequests_;
    // A scene without the list has nothing to bring back.
    if (instance()) GUIManager::OpenWindowQueued<LootboxesInterface>(true, true, true);
}

void LootboxesInterface::OnOpen() {
    // Taken before UpdateLootboxes, which does nothing without it.
    _database = LootboxDatabase::instance();
    if (!_lootboxesOpenedInterface) _lootboxesOpenedInterface = GUIManager::GetWindow<LootboxesOpenedInterface>();
    // Added at every opening and removed in OnClose, so that the listeners do not pile up.
    if (engine::Button* close = _closeButton.Get()) close->OnClick().AddListener([this] { Close(); });
    UpdateLootboxes();
    WindowBase::OnOpen();
    if (engine::ScrollRect* scroll = _scrollRect.Get()) {
        // The list starts at its top, and a pivot at the content's upper edge keeps that edge in
        // place while the sections below grow.
        scroll->SetVerticalNormalizedPosition(1.0f);
        if (engine::RectTransform* content = scroll->Content())
            content->SetPivot(engine::Vector2(content->Pivot().x, 1.0f));
    }
    StartRoutine(FillItems());
}

void LootboxesInterface::UpdateLootboxes() {
    LootboxDatabase* database = _database.Get();
    if (_lootboxItems.empty() || !database) return;
    int32_t count = static_cast<int32_t>(_lootboxItems.size());
    // Entries and kinds are paired by index, so a mismatch is logged and only the places both have
    // are filled: five entries and four kinds fill four.
    if (count != database->LootboxItemsCount()) {
        engine::Log::Error("Количество LootboxItem в LootboxesInterface не равно количеству в LootboxDatabase");
        count = std::min(count, database->LootboxItemsCount());
    }
    std::vector<LootboxItem>& kinds = database->LootboxItems();
    for (int32_t i = 0; i < count; ++i) {
        UILootboxItem* entry = _lootboxItems[static_cast<size_t>(i)].Get();
        LootboxItem& kind = kinds[static_cast<size_t>(i)];
        if (!entry || kind.IsUnused()) continue;
        // The entry gets the address of the catalogue's own element, not a copy. When the call
        // returns false, the entry is refreshed here instead.
        if (!entry->SetLootboxItem(&kind, [this](LootboxItem* lootbox) { ClickBuyOrOpen(lootbox); }))
            entry->UpdateUI();
    }
}

void LootboxesInterface::ClickBuyOrOpen(LootboxItem* lootbox) {
    const LootboxesOpenedInterface* opening = _lootboxesOpenedInterface.Get();
    // The box's goods fly from the chest area.
    LootboxController::SetSourceObject(opening ? opening->GetSourceObject() : nullptr);
    try {
        // An owned box is tried first. Only if that fails is one bought, and only a successful
        // purchase leads to the second attempt; if neither works, the window stays as it is.
        bool opened = LootboxController::OpenLootbox(lootbox, false);
        if (!opened && LootboxController::BuyLootbox(lootbox, false, true, true, true))
            opened = LootboxController::OpenLootbox(lootbox, true);
        if (opened) OpenedLootboxWindow();
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("The lootbox could not be opened: ") + error.what());
    }
}

void LootboxesInterface::OpenedLootboxWindow() {
    // The box is not passed along: the opening window asks LootboxController for it, so it must
    // already be opened there.
    Close();
    if (LootboxesOpenedInterface* opening = _lootboxesOpenedInterface.Get()) opening->Open();
}

engine::Routine LootboxesInterface::FillItems() {
    // Cards of an earlier fill go first, or a second run would add to them.
    ClearItems();
    for (size_t i = 0; i < _cardCategories.size(); ++i) {
        UILootboxCardCategories* categories = _cardCategories[i].Get();
        if (!categories) continue;
        co_await engine::Wait::NextFrame();
        // A section may be gone after the frame.
        if (!(categories = _cardCategories[i].Get())) continue;
        // Waiting for each section's own routine fills the sections one after another, in the
        // order of the list, with a frame's pause before each.
        co_await engine::Wait::For(StartRoutine(categories->AddItems(EntityFarmSettings::AllSeeds)));
    }
}

void LootboxesInterface::ClearItems() {
    for (const engine::Ref<UILootboxCardCategories>& categories : _cardCategories)
        if (UILootboxCardCategories* section = categories.Get()) section->Clear();
}

void LootboxesInterface::OnClose() {
    if (engine::Button* close = _closeButton.Get()) close->OnClick().RemoveAllListeners();
    WindowBase::OnClose();
}

void LootboxesInterface::OnDisable() {
    WindowBase::OnDisable();
    // The cards do not outlast the visible window; the next opening builds them again through
    // FillItems.
    ClearItems();
}
