#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "world/IEntityView.h"

class ComponentJobQueueData;
class EntityView;
class TableItem;

// The item table over a production building: a small board in the world whose icons show the building's finished
// goods, one per drop while there are icons. It sits on the building's view object and collects the icons below it.
class ItemTableController : public engine::Behaviour, public IEntityView {
public:
    // The building's view, taken when the view shows an entity.
    engine::Ref<EntityView> View;
    // A tap on an icon claims one unit instead of the whole drop.
    bool SplitDrop = false;

    ItemTableController() = default;
    // A template copy collects its own icons when it wakes.
    ItemTableController(const ItemTableController& other) : engine::Behaviour(other), SplitDrop(other.SplitDrop) {}

    // The building's job queue; none without a shown entity or a queue.
    ComponentJobQueueData* Data() const;
    const std::vector<engine::Ref<TableItem>>& Items() const { return items_; }
    // Shows the queue's drops on the icons, in order; the icons left over hide.
    void Refresh();

    void Init(EntityBase* entity, EntityData* definition) override;
    void Deinit() override;

    static void Describe(engine::ClassBuilder<ItemTableController>& c);

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<TableItem>> items_;
    Callback<void(ComponentJobQueueData*)>::Token dropToken_;
};
