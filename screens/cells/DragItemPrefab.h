#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"
#include "foundation/Callback.h"
#include "foundation/EntityCategory.h"
#include "gui/windows/ItemPrefab.h"
#include "player/Item.h"

class ItemCraftData;

// An item cell whose icon the player can drag out of its list: it shows a recipe's product or one of its
// components with the owned count, and greys out a recipe above the player's level with the level it needs. It
// tells class-wide listeners when a drag starts and ends, and they decide what a drop means; the cell itself
// always puts its icon back.
class DragItemPrefab : public ItemPrefab,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
public:
    // A release nearer than this to the press is no drop.
    static constexpr float kCancelDistance = 64.0f;

    using DragStarDelegate = void(int32_t itemId);
    using DragEndDelegate = void(int32_t itemId, bool isCancelled);
    static inline Callback<DragStarDelegate> OnDragStart;
    static inline Callback<DragEndDelegate> OnDragEnd;
    static inline Callback<DragEndDelegate> OnAfterDragEnd;
    static void CallDragStart(int32_t itemId);
    static void CallDragEnd(int32_t itemId, bool isCancelled);

    engine::Ref<engine::Object> BG;
    // Where the icon goes while dragged, so that it draws above the list; its parent at rest when not authored.
    engine::Ref<engine::Object> DragParent;
    engine::Ref<engine::Text> NeedLevelText;
    engine::Ref<engine::Object> NeedLevelStar;
    engine::Ref<engine::Animator> DragAnim;
    EntityCategory OwnerCategory = EntityCategory::None;
    bool Draggable = true;
    engine::Ref<engine::Canvas> myCanvas;
    engine::Ref<engine::Object> DefeaultParent;
    // Runs at every drag step, so the count follows the player's items.
    std::function<void()> ActionOnDrag;

    const ItemCraftData* Recipe() const { return recipe_; }
    const Item* RecipeItemShown() const { return recipeItemShown_ ? &*recipeItemShown_ : nullptr; }
    bool IsDragging() const { return isDragging_; }

    void Init(const DatabaseEntry<>* entry, engine::Color color, std::string_view text, bool isActive) override;
    void Init(std::shared_ptr<engine::Sprite> basket, EntityCategory ownerCategory, bool isActive);
    // The recipe's product, or its component at componentIndex when that is 0 or more.
    void Init(const ItemCraftData* recipe, EntityCategory ownerCategory, bool showItemCount, int componentIndex);
    using ItemPrefab::Init;

    void GetItemCount(std::string& text, engine::Color& color) const;
    void ShowBG(bool visible);
    void ResetPosition();
    void SetAnimSpeed(float speed) override;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    // The end of a drag; without event data it is cancelled.
    void EndDrag(const engine::PointerEventData* data);

    static void Describe(engine::ClassBuilder<DragItemPrefab>& c);

protected:
    void Awake() override;

private:
    bool CanDrag() const { return _active && Draggable; }
    engine::Object* Icon() const;
    void FollowPointer();

    const ItemCraftData* recipe_ = nullptr;
    std::optional<Item> recipeItemShown_;
    bool isDragging_ = false;
};
