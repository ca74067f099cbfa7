#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/NameHash.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/EventHandlers.h"
#include "foundation/Callback.h"
#include "screens/cards/UILootboxCard.h"

// A card dealt face down: a press turns it over once. Each look has its own state machine, which the card takes
// when an initialisation changes the look. A finger held down and slid across the cards turns each it enters.
class UILootboxCardFlipable : public UILootboxCard, public engine::IPointerEnterHandler {
public:
    // One state machine per look, by look index.
    std::vector<engine::Ref<engine::AnimatorController>> modeAnimations;

    // Any card turned over.
    static inline Callback<void(UILootboxCardFlipable*)> OnFlipped;
    static inline const int32_t visibleHash = engine::NameHash::Of("visible");

    using UILootboxCard::Init;
    // A dealt card: the name, the won count and the level 0.
    void Init(const ItemData* item, double count) override;
    void Init(const ItemData* item, int32_t level, double progress, double toLevel) override;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerEnter(engine::PointerEventData& data) override;

    static void Describe(engine::ClassBuilder<UILootboxCardFlipable>& c);

private:
    // Gives the animator the look's machine when the look differs from `before`.
    void SwapController(int32_t before);
};
