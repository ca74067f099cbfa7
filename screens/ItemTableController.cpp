/*
 * Mirrors the finished goods of a building's job queue onto a fixed set of icons. Awake collects
 * the icons once; Init then finds the view, subscribes to the queue's drop changes and draws, and
 * every later change redraws all icons through Refresh. The queue is not stored but reached
 * through View each time, so View has to be set before subscribing and still be set when
 * unsubscribing.
 */
#include "screens/ItemTableController.h"

#include <cstddef>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentJobQueueData.h"
#include "gui/windows/TableItem.h"
#include "world/EntityView.h"

REGISTER_CLASS(ItemTableController, engine::Behaviour)

void ItemTableController::Describe(engine::ClassBuilder<ItemTableController>& c) {
    c.Field("SplitDrop", &ItemTableController::SplitDrop);
}

void ItemTableController::Awake() {
    for (TableItem* item : Owner().GetComponentsInChildren<TableItem>(true)) {
        item->Owner = this;
        item->Reset();
        items_.emplace_back(item);
    }
}

ComponentJobQueueData* ItemTableController::Data() const {
    const EntityView* view = View.Get();
    const EntityBase* entity = view ? view->Entity.Get() : nullptr;
    return entity ? entity->GetData<ComponentJobQueueData>() : nullptr;
}

void ItemTableController::Init(EntityBase* /*entity*/, EntityData* /*definition*/) {
    // Ends an earlier binding first, while View still leads to the queue that holds its
    // subscription.
    Deinit();
    View = GetComponent<EntityView>();
    for (const engine::Ref<TableItem>& ref : items_) {
        if (TableItem* item = ref.Get()) {
            item->IsClickable(true);
            item->AutoScale(true);
        }
    }
    if (ComponentJobQueueData* queue = Data()) {
        // The callback holds a Ref and checks it, so a change raised after the table is gone does
        // nothing.
        engine::Ref<ItemTableController> self(this);
        dropToken_ = queue->OnDropUpdate.Subscribe([self](ComponentJobQueueData*) {
            if (ItemTableController* table = self.Get()) table->Refresh();
        });
    }
    Refresh();
}

void ItemTableController::Deinit() {
    // Has to run before View is cleared below, because Data() finds the queue through it.
    if (ComponentJobQueueData* queue = Data()) queue->OnDropUpdate.Unsubscribe(dropToken_);
    dropToken_ = {};
    for (const engine::Ref<TableItem>& ref : items_)
        if (TableItem* item = ref.Get()) item->Reset();
    View = nullptr;
}

void ItemTableController::Refresh() {
    const ComponentJobQueueData* queue = Data();
    const ComponentJobQueueData::DropList drops = queue ? queue->GetDrop() : ComponentJobQueueData::DropList();
    // With 3 icons and 2 drops, icons 0 and 1 are set and icon 2 is reset; with 5 drops, the last
    // two get no icon.
    for (size_t i = 0; i < items_.size(); ++i) {
        TableItem* item = items_[i].Get();
        if (!item) continue;
        if (i < drops.size())
            item->Set(drops[i]);
        else
            item->Reset();
    }
}
