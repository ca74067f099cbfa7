/*
 * Adds turning over and an animation per look to the card. Both overridden Init forms note the
 * look index, let the base fill the card, then swap the animator's controller if the index moved.
 * A press and a held pointer sliding in share one path, which clears the clickable flag, so a card
 * turns once until an Init makes it clickable again.
 */
#include "screens/cards/UILootboxCardFlipable.h"

#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/PointerEventData.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/ExtensionsCallbacks.h"

REGISTER_CLASS(UILootboxCardFlipable, UILootboxCard)

void UILootboxCardFlipable::Describe(engine::ClassBuilder<UILootboxCardFlipable>& c) {
    c.Field("modeAnimations", &UILootboxCardFlipable::modeAnimations);
}

void UILootboxCardFlipable::Init(const ItemData* item, double count) {
    if (!item) {
        GUIItem::Init();
        return;
    }
    const int32_t before = CurrentMode();
    // Going straight to the text form makes a seed show the count passed in, not the owned total
    // over its need.
    UILootboxCard::Init(item, 0, DoubleShortenedHelper::ToStringShortened(count), 0.0f);
    SwapController(before);
}

void UILootboxCardFlipable::Init(const ItemData* item, int32_t level, double progress, double toLevel) {
    const int32_t before = CurrentMode();
    UILootboxCard::Init(item, level, progress, toLevel);
    SwapController(before);
}

void UILootboxCardFlipable::SwapController(int32_t before) {
    const int32_t now = CurrentMode();
    engine::Animator* animator = Animation();
    if (now == before || !animator) return;
    const bool inRange = now >= 0 && static_cast<size_t>(now) < modeAnimations.size();
    // A look with no entry in the list gets a null controller, so the former look's machine does
    // not stay on.
    animator->SetController(inRange ? modeAnimations[static_cast<size_t>(now)].Get() : nullptr);
}

void UILootboxCardFlipable::OnPointerDown(engine::PointerEventData& data) {
    ItemPrefab::OnPointerDown(data);
    if (!isClickable) return;
    if (engine::Animator* animator = Animation()) animator->SetBool(visibleHash, true);
    // Cleared before the callback runs, so a listener that presses this card again finds it spent.
    IsClickable(false);
    ExtensionsCallbacks::Execute(OnFlipped, this);
    data.Use();
}

void UILootboxCardFlipable::OnPointerEnter(engine::PointerEventData& data) {
    if (engine::Input::PointerHeld()) OnPointerDown(data);
}
