/*
 * Lets a cell's icon be picked up and dropped. Awake finds the icon and its home parent, and the
 * Init forms all pass through the entry form, which wipes the former recipe, count refresh and
 * drag. A drag then runs in three steps: OnBeginDrag lifts the icon to DragParent and announces
 * the item, OnDrag moves it and refreshes the count, and EndDrag brings it home before announcing
 * the end. When onTapCustom is set, presses go to the base class instead of showing the hint here.
 */
#include "screens/cells/DragItemPrefab.h"

#include "engine/anim/NameHash.h"
#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "foundation/ExtensionsCallbacks.h"
#include "foundation/InvariantNumber.h"
#include "foundation/ItemData.h"
#include "gui/GUIManager.h"
#include "player/ItemCraftData.h"
#include "player/Player.h"
#include "player/PlayerItems.h"

REGISTER_CLASS(DragItemPrefab, ItemPrefab)

void DragItemPrefab::Describe(engine::ClassBuilder<DragItemPrefab>& c) {
    c.Field("BG", &DragItemPrefab::BG)
        .Field("DragParent", &DragItemPrefab::DragParent)
        .Field("NeedLevelText", &DragItemPrefab::NeedLevelText)
        .Field("NeedLevelStar", &DragItemPrefab::NeedLevelStar)
        .Field("DragAnim", &DragItemPrefab::DragAnim)
        .Field("OwnerCategory", &DragItemPrefab::OwnerCategory)
        .Field("Draggable", &DragItemPrefab::Draggable);
}

namespace {

constexpr int32_t kStop = engine::NameHash::Of("Stop");
constexpr int32_t kPlay = engine::NameHash::Of("Play");
// The icon's place among the cell's children at rest: above the background.
constexpr int kIconSibling = 1;

void CrossFadeNow(engine::Animator* animator, int32_t state) {
    // A fade of zero length jumps to the state at once.
    if (animator) animator->CrossFadeInFixedTime(state, 0.0f);
}

double Owned(int32_t id) {
    const Player* player = Player::Current();
    PlayerItems* items = player ? player->Items.Get() : nullptr;
    return items ? items->ItemCount(id) : 0.0;
}

}  // namespace

void DragItemPrefab::CallDragStart(int32_t itemId) {
    ExtensionsCallbacks::Execute(OnDragStart, itemId);
}

void DragItemPrefab::CallDragEnd(int32_t itemId, bool isCancelled) {
    ExtensionsCallbacks::Execute(OnDragEnd, itemId, isCancelled);
    // A second round, run after OnDragEnd has been executed, for listeners that depend on what the
    // first round did.
    ExtensionsCallbacks::Execute(OnAfterDragEnd, itemId, isCancelled);
}

void DragItemPrefab::Awake() {
    ItemPrefab::Awake();
    myCanvas = GUIManager::Canvas();
    // The order matters: the icon falls back on the image's object, the home is read from the
    // icon, and DragParent falls back on the home. With no DragParent bound, a drag leaves the
    // icon under its usual parent.
    if (!ClickTarget && Image) ClickTarget = &Image->Owner();
    if (ClickTarget) DefeaultParent = ClickTarget->Parent();
    if (!DragParent) DragParent = DefeaultParent;
}

engine::Object* DragItemPrefab::Icon() const {
    return ClickTarget.Get();
}

void DragItemPrefab::Init(const DatabaseEntry<>* entry, engine::Color color, std::string_view text, bool isActive) {
    // Dropped first, since the refresh of a former recipe would otherwise write its count over the
    // new content on the next drag.
    ActionOnDrag = nullptr;
    recipe_ = nullptr;
    recipeItemShown_.reset();
    if (NeedLevelText) {
        NeedLevelText->Owner().SetActive(false);
        if (NeedLevelStar) NeedLevelStar->SetActive(false);
        // This text may be the same object as CountText, so it is emptied before the base Init
        // receives the new text.
        NeedLevelText->SetText("");
    }
    // Also covers a cell filled again in the middle of a drag, whose icon is still away from home.
    ResetPosition();
    // The basket and recipe forms set their category after calling this form, because it is wiped
    // here.
    OwnerCategory = EntityCategory::None;
    ItemPrefab::Init(entry, color, text, isActive);
}

void DragItemPrefab::Init(std::shared_ptr<engine::Sprite> basket, EntityCategory ownerCategory, bool isActive) {
    Init(static_cast<const DatabaseEntry<>*>(nullptr), engine::Color::White(), "", isActive);
    OwnerCategory = ownerCategory;
    SetImage(std::move(basket));
}

void DragItemPrefab::Init(const ItemCraftData* recipe, EntityCategory ownerCategory, bool showItemCount,
                          int componentIndex) {
    if (!recipe) {
        Init(static_cast<const DatabaseEntry<>*>(nullptr), engine::Color::White(), "", true);
        return;
    }
    const Player* player = Player::Current();
    // Without a player the recipe counts as locked.
    const bool unlocked = player && player->level() >= recipe->Level;
    // The question mark holds the place of the count until the ActionOnDrag call at the end writes
    // the real number.
    Init(recipe->Item.Data(), engine::Color::White(), unlocked && showItemCount ? "?" : "", unlocked);
    recipe_ = recipe;
    OwnerCategory = ownerCategory;
    // A negative index, or a recipe without components, shows the product. With three components,
    // index 1 shows the second one, while index 3 is logged and falls back on the product.
    const bool component = componentIndex >= 0 && !recipe->Components.empty();
    if (component && static_cast<size_t>(componentIndex) >= recipe->Components.size()) {
        engine::Log::Error("DragItemPrefab: component " + std::to_string(componentIndex) + " is past the recipe's " +
                               std::to_string(recipe->Components.size()),
                           this);
        recipeItemShown_ = recipe->Item;
    } else {
        recipeItemShown_ = component ? recipe->Components[static_cast<size_t>(componentIndex)] : recipe->Item;
    }
    const ItemData* shown = recipeItemShown_->Data();
    // Just the picture changes here: the cell was filled with the recipe's product as its entry,
    // even when a component is shown.
    SetImage(shown && !shown->Icon().empty() ? engine::RenderAssets::SpriteAt(shown->Icon()) : nullptr);
    if (NeedLevelText) {
        // When one text serves as both level and count, it has to stay on for an unlocked recipe,
        // or the count would vanish with it. The star depends on the lock alone.
        NeedLevelText->Owner().SetActive(!unlocked || NeedLevelText == CountText);
        if (NeedLevelStar) NeedLevelStar->SetActive(!unlocked);
        if (!unlocked) NeedLevelText->SetText(std::to_string(recipe->Level));
    }
    if (!unlocked || !showItemCount) return;
    // Kept as a member so that OnDrag can run it again, which keeps the number right while the
    // player's items change during the drag.
    ActionOnDrag = [this] {
        std::string text;
        engine::Color color;
        GetItemCount(text, color);
        if (!CountText) return;
        CountText->SetText(text);
        ExtendedChangeColor(color, CountText.Get());
    };
    ActionOnDrag();
}

void DragItemPrefab::GetItemCount(std::string& text, engine::Color& color) const {
    color = engine::Color::White();
    if (!recipeItemShown_) {
        text = "0";
        return;
    }
    const double owned = Owned(recipeItemShown_->id());
    text = InvariantNumber::Format(owned);
    // The warning colour is for a component in short supply: needing 3 and owning 2 turns it,
    // owning 3 does not. For the product itself the count is not a demand, so its id is excluded.
    if (recipeItemShown_->id() != EntryID() && recipeItemShown_->Count() > owned) color = BadColor;
}

void DragItemPrefab::ShowBG(bool visible) {
    if (BG) BG->SetActive(visible);
}

void DragItemPrefab::ResetPosition() {
    if (engine::Object* icon = Icon()) {
        // The parent is restored first, because the sibling index and the local position below are
        // both relative to it.
        if (engine::Object* home = DefeaultParent.Get(); home && icon->Parent() != home) icon->SetParent(home, true);
        icon->SetSiblingIndex(kIconSibling);
        engine::RectTransformUtility::SetLocalPosition(*icon, engine::Vector3::Zero());
    }
    isDragging_ = false;
    ShowBG(true);
    CrossFadeNow(DragAnim.Get(), kStop);
    CrossFadeNow(Anim.Get(), kStop);
}

void DragItemPrefab::SetAnimSpeed(float speed) {
    ItemPrefab::SetAnimSpeed(speed);
    if (DragAnim) DragAnim->SetSpeed(speed);
}

void DragItemPrefab::OnPointerDown(engine::PointerEventData& data) {
    if (onTapCustom) {
        ItemPrefab::OnPointerDown(data);
        return;
    }
    if (!_active) return;
    PlayForward(false);
    ShowHint();
}

void DragItemPrefab::OnPointerUp(engine::PointerEventData& data) {
    if (onTapCustom) {
        ItemPrefab::OnPointerUp(data);
        return;
    }
    if (_active) PlayReverse(false);
}

void DragItemPrefab::OnBeginDrag(engine::PointerEventData&) {
    if (!CanDrag()) return;
    // The press that led to this drag may have opened the hint and played the cell forward, so
    // both are undone.
    HideHint();
    PlayReverse(false);
    // Lets EndDrag finish this drag even if CanDrag turns false on the way.
    isDragging_ = true;
    if (engine::Object* icon = Icon()) {
        // The icon leaves the cell's own children and becomes the last child of its new parent;
        // ResetPosition reverses both moves.
        if (engine::Object* above = DragParent.Get(); above && icon->Parent() != above) icon->SetParent(above, true);
        icon->SetAsLastSibling();
    }
    CallDragStart(EntryID());
    CrossFadeNow(DragAnim.Get(), kPlay);
}

void DragItemPrefab::OnDrag(engine::PointerEventData&) {
    if (!CanDrag()) return;
    FollowPointer();
    if (ActionOnDrag) ActionOnDrag();
}

void DragItemPrefab::FollowPointer() {
    engine::Object* icon = Icon();
    engine::Canvas* canvas = myCanvas.Get();
    // The canvas may have been absent in Awake or replaced since, so it is sought again, first
    // from the manager and then among the cell's parents.
    if (!canvas) canvas = myCanvas = GUIManager::Canvas();
    if (!canvas) canvas = myCanvas = Owner().GetComponentInParent<engine::Canvas>(true);
    auto* area = canvas ? canvas->GetComponent<engine::RectTransform>() : nullptr;
    if (!icon || !area) return;
    // Where the pointer is now, from the input system: the event carries where the event system last saw it.
    const engine::Vector3 pointer = engine::Input::MousePosition();
    engine::Vector2 local;
    // The screen point goes through the canvas plane and then to world space, since pixels are not
    // world units when the canvas is drawn by a camera. If the point cannot be projected, the icon
    // stays where it was.
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, {pointer.x, pointer.y},
                                                                          canvas->EventCamera(), local))
        return;
    const engine::Vector3 world = area->GetTransform().TransformPoint({local.x, local.y, 0.0f});
    if (auto* rect = icon->GetComponent<engine::RectTransform>())
        rect->SetWorldPosition(world);
    else
        icon->GetTransform().SetPosition(world);
}

void DragItemPrefab::OnEndDrag(engine::PointerEventData& data) {
    EndDrag(&data);
}

void DragItemPrefab::EndDrag(const engine::PointerEventData* data) {
    // A drag that began still ends when the cell was greyed meanwhile, so the icon never stays off its place.
    if (!CanDrag() && !isDragging_) return;
    // Done before the callbacks, so listeners find the icon home and may fill the cell again
    // without it being moved afterwards.
    ResetPosition();
    PlayReverse(true);
    // A release closer to the press point than kCancelDistance is a cancel, while one at exactly
    // that distance is a drop. Ending without pointer data also counts as a cancel.
    const bool cancelled = !data || engine::Vector2::Distance(data->position, data->pressPosition) < kCancelDistance;
    CallDragEnd(EntryID(), cancelled);
}
