/*
 * Keeps one icon in step with the goods it stands for. The overloads of Set that take goods go
 * through the one that takes a sprite, which decides visibility, scale and touch box, and store
 * the goods afterwards. While enabled, the icon also listens to the camera's click transfer to
 * pass long presses on to its table. TryClaim takes the goods to the job queue of the table's
 * entity and puts them back when the claim is refused.
 */
#include "gui/windows/TableItem.h"

#include <algorithm>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentJobQueueData.h"
#include "entities/components/EntityDrop.h"
#include "entities/components/EntityProduction.h"
#include "foundation/Extensions.h"
#include "foundation/ItemData.h"
#include "player/DisplayType.h"
#include "player/Player.h"
#include "screens/tables/ItemTableController.h"
#include "visuals/SpriteTools.h"
#include "world/EntityView.h"

REGISTER_CLASS(TableItem, engine::Behaviour)

void TableItem::Describe(engine::ClassBuilder<TableItem>& c) {
    c.Field("Owner", &TableItem::Owner).Field("sprite", &TableItem::sprite).Field("collider", &TableItem::collider);
}

void TableItem::Awake() {
    collider = GetComponent<engine::BoxCollider>();
}

void TableItem::OnEnable() {
    engine::Ref<TableItem> self(this);
    // The subscription is shared by the whole game, so it holds a reference that is checked on
    // each call, and OnDisable gives the token back.
    transferToken_ = GameCamera::ClickTransfer.Subscribe([self](engine::Transform*& target, bool isLongPress) {
        if (const TableItem* item = self.Get()) item->LongPressToTable(target, isLongPress);
    });
}

void TableItem::OnDisable() {
    GameCamera::ClickTransfer.Unsubscribe(transferToken_);
    transferToken_ = {};
}

void TableItem::LongPressToTable(engine::Transform*& target, bool isLongPress) const {
    // Every enabled icon hears every press, so each one answers only for its own transform. Target
    // is passed by reference: overwriting it redirects the press for whoever reads it next.
    if (!isLongPress || target != &GetTransform()) return;
    if (const ItemTableController* table = Owner.Get()) target = &table->GetTransform();
}

void TableItem::Set(std::shared_ptr<engine::Sprite> shown, bool resetDrop) {
    // Done before the early return below, so the drop is forgotten even when the sprite stays the
    // same.
    if (resetDrop) drop = nullptr;
    engine::Behaviour::Owner().SetActive(shown != nullptr);
    engine::SpriteRenderer* renderer = sprite.Get();
    // Without a renderer, or with the sprite already shown, only the visibility changes; scale and
    // touch box stay as they are.
    if (!shown || !renderer || renderer->GetSprite() == shown) return;
    renderer->SetSprite(shown);
    engine::Transform& transform = GetTransform();
    float scale = transform.LocalScale().x;
    if (autoScale) {
        const engine::Vector2 pixels = SpriteTools::Size(shown.get());
        const float side = std::max(pixels.x, pixels.y);
        // A sprite without pixels keeps the scale it has rather than growing without end.
        if (side > 0.0f) {
            // A sprite of 256 by 128 pixels has side 256 and gets scale 128 / 256 * 0.4 = 0.2.
            scale = targetSize / side * targetScale;
            transform.SetLocalScale({scale, scale, scale});
        }
    }
    // The touch box measures 0.5 by 0.5 by 1 after the scale and lies in front of the sprite, whatever its size.
    engine::BoxCollider* box = collider.Get();
    if (isClickable && autoScale && box && scale != 0.0f) {
        // At scale 0.2 the local size is 2.5 by 2.5 by 5 and the centre lies at z -2.5, so the box
        // reaches from the sprite's plane one unit forward after scaling.
        box->SetSize({0.5f / scale, 0.5f / scale, 1.0f / scale});
        box->SetCenter({0.0f, 0.0f, -0.5f / scale});
    }
}

void TableItem::Set(std::shared_ptr<EntityProduction> shownDrop) {
    const ItemData* item = shownDrop ? shownDrop->AsItem() : nullptr;
    std::shared_ptr<engine::Sprite> icon;
    if (item && !item->Icon().empty()) icon = engine::RenderAssets::SpriteAt(item->Icon());
    Set(std::move(icon), true);
    // Stored last, because the call above clears the drop. Goods without an item or icon path hide
    // the icon but are still held.
    drop = std::move(shownDrop);
}

void TableItem::Set(std::shared_ptr<EntityProduction> shownDrop, std::shared_ptr<engine::Sprite> shown) {
    Set(std::move(shown), true);
    drop = std::move(shownDrop);
}

void TableItem::Reset() {
    drop = nullptr;
    // Set needs this renderer to change the sprite, so an icon with none authored must be reset
    // before it is filled.
    sprite = GetComponent<engine::SpriteRenderer>();
    engine::Behaviour::Owner().SetActive(false);
}

void TableItem::IsClickable(bool value) {
    isClickable = value;
    collider = GetComponent<engine::BoxCollider>();
    if (value) {
        if (!collider) collider = engine::Behaviour::Owner().AddComponent<engine::BoxCollider>();
        if (engine::BoxCollider* box = collider.Get()) box->SetTrigger(true);
        // The sprite is unchanged, so this only forgets the drop and shows the icon by whether it has a sprite.
        if (engine::SpriteRenderer* renderer = sprite.Get()) Set(renderer->GetSprite(), true);
        return;
    }
    if (engine::BoxCollider* box = collider.Get()) engine::DestroyNow(box);
    collider = nullptr;
}

void TableItem::AutoScale(bool value) {
    autoScale = value;
    if (engine::SpriteRenderer* renderer = sprite.Get()) Set(renderer->GetSprite(), false);
}

void TableItem::OnTap() {
    Extensions::Execute(OnClick, this);
}

bool TableItem::TryClaim() {
    const ItemTableController* table = Owner.Get();
    // Goods that are not an EntityDrop give null here and cannot be claimed. The local pointer
    // also keeps the drop alive while the queue works on it.
    auto finished = std::dynamic_pointer_cast<EntityDrop>(drop);
    if (!finished || !table) return false;
    const EntityView* view = table->View.Get();
    const EntityBase* entity = view ? view->Entity.Get() : nullptr;
    // The entity lives, and with it the queue the table took from it.
    ComponentJobQueueData* queue = entity ? table->Data : nullptr;
    if (!entity || !queue || entity->Player() != Player::Current()) return false;
    // Emptied before the claim, so code that runs during it and asks for Drop() finds nothing left
    // to take.
    drop = nullptr;
    if (queue->ClaimDrop(finished.get(), table->SplitDrop, DisplayType::Normal, false)) return true;
    drop = std::move(finished);
    return false;
}
