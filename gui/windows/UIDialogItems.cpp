/*
 * Shows an item list record as a message over cells drawn from a GUIList. The record's class
 * decides the kind of cell: an ItemListBuy gets cells that can purchase, any other ItemList gets
 * plain ones.
 */
#include "gui/windows/UIDialogItems.h"

#include "engine/reflect/ClassRegistry.h"
#include "gui/UIDialog.h"
#include "gui/windows/BuyItemPrefab.h"
#include "gui/windows/ItemPrefab.h"

REGISTER_CLASS(UIDialogItems, UIDialogPart)

void UIDialogItems::Describe(engine::ClassBuilder<UIDialogItems>& c) {
    c.Field("Message", &UIDialogItems::Message).Field("Items", &UIDialogItems::Items);
}

bool UIDialogItems::Serves(const UIDialogData& record) const {
    return dynamic_cast<const UIDialog::ItemList*>(&record);
}

void UIDialogItems::Init(UIDialog&, const std::shared_ptr<const UIDialogData>& record, Action&) {
    const auto* list = dynamic_cast<const UIDialog::ItemList*>(record.get());
    if (!list) return;
    const bool buy = dynamic_cast<const UIDialog::ItemListBuy*>(list) != nullptr;
    if (engine::Text* message = Message.Get()) {
        // An empty message switches its object off.
        message->Owner().SetActive(!list->Message.empty());
        message->SetText(list->Message);
    }
    GUIList* cells = Items.Get();
    if (!cells) return;
    // The part is pooled, so the cells of the previous record have to go first.
    cells->Clear();
    for (const Item& item : list->Items) {
        if (buy) {
            BuyItemPrefab* cell = cells->GetItem<BuyItemPrefab>();
            if (!cell) continue;
            // The purchase callback may run after the cell is gone, so it holds a checked
            // reference, and a copy of the item rather than a pointer into the record.
            engine::Ref<BuyItemPrefab> again(cell);
            // After a purchase the same cell shows the new owned count and what is still missing.
            cell->Init(
                &item,
                [again, item] {
                    if (BuyItemPrefab* c = again.Get()) c->Init(&item, nullptr, nullptr);
                },
                nullptr);
        } else if (ItemPrefab* cell = cells->GetItem<ItemPrefab>()) {
            cell->Init(&item, false, true);
        }
    }
}
