#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/RectTransform.h"

// A card's bar: the bar rectangle stretches over its parent from the left edge by the value. It works only with
// both rectangles bound and the bar a direct child of the parent; otherwise it leaves both alone.
class UILootboxProgressBar : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> _progressBarParent;
    engine::Ref<engine::RectTransform> _progressBar;

    // The share filled; values outside 0..1 are clamped.
    void UpdateProgressBar(float value);
    // Whether the rectangles can be driven.
    bool IsUsable() const;

    // A card loaded with a bar outside its parent is an authoring slip, reported with its object.
    void OnAfterDeserialize();

    static void Describe(engine::ClassBuilder<UILootboxProgressBar>& c);

protected:
    void Awake() override;
};
