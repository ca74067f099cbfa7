#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/Callback.h"
#include "gui/windows/ITableItem.h"
#include "world/GameCamera.h"
#include "world/input/IClickable.h"

class EntityProduction;
class ItemTableController;
namespace engine {
class Sprite;
}  // namespace engine

// One icon of a building's item table: a sprite scaled to one size whatever its pixels, the finished goods it
// stands for, and, when clickable, a touch box in front of it. A tap is announced through OnClick (the window
// manager turns it into a tap on the building); a long press goes to the table, and so to the building.
class TableItem : public engine::Behaviour, public ITableItem, public IClickable {
public:
    // The table the icon belongs to; authored, or set as the table collects its icons. (It hides the accessor of the
    // icon's object, which the icon reaches as engine::Behaviour::Owner().)
    engine::Ref<ItemTableController> Owner;
    static inline Callback<void(TableItem*)> OnClick;

    // A sprite of targetSize pixels on its larger side shows at scale targetScale.
    static constexpr float targetScale = 0.4f;
    static constexpr float targetSize = 128.0f;

    // The icon's sprite renderer (taken by Reset) and its touch box, or none.
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Ref<engine::BoxCollider> collider;

    TableItem() = default;
    // A template copy shows no drop of the original and listens to nothing yet.
    TableItem(const TableItem& other)
        : engine::Behaviour(other),
          Owner(other.Owner),
          sprite(other.sprite),
          collider(other.collider),
          isClickable(other.isClickable),
          autoScale(other.autoScale) {}

    bool IsClickable() const { return isClickable; }
    // True makes sure of a trigger box and forgets the drop; false destroys the box at once.
    void IsClickable(bool value);
    bool AutoScale() const { return autoScale; }
    void AutoScale(bool value);
    std::shared_ptr<EntityProduction> Drop() const override { return drop; }
    void Drop(std::shared_ptr<EntityProduction> value) { drop = std::move(value); }

    // Shows the sprite, or hides the icon for none.
    void Set(std::shared_ptr<engine::Sprite> shown, bool resetDrop);
    // Shows the goods with their item's icon, or with the sprite given.
    void Set(std::shared_ptr<EntityProduction> shownDrop);
    void Set(std::shared_ptr<EntityProduction> shownDrop, std::shared_ptr<engine::Sprite> shown);
    // Forgets the goods, takes the renderer and hides the icon.
    void Reset();

    void OnTap() override;
    // Only goods of the own player's building: one unit with the table's SplitDrop, else all of them.
    bool TryClaim() override;
    bool AllowMulticollect() const override { return true; }

    static void Describe(engine::ClassBuilder<TableItem>& c);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void LongPressToTable(engine::Transform*& target, bool isLongPress) const;

    bool isClickable = false;
    bool autoScale = true;
    std::shared_ptr<EntityProduction> drop;
    Callback<GameCamera::ClickTransfterDelegate>::Token transferToken_;
};
