/*
 * Drives a bar by its anchors: Awake pins the lower left corner and removes offsets, then each
 * update moves the upper right anchor. Anchors are relative to the direct parent, so both steps do
 * nothing unless IsUsable confirms that link.
 */
#include "screens/cards/UILootboxProgressBar.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(UILootboxProgressBar, engine::Behaviour)

void UILootboxProgressBar::Describe(engine::ClassBuilder<UILootboxProgressBar>& c) {
    c.Field("_progressBarParent", &UILootboxProgressBar::_progressBarParent)
        .Field("_progressBar", &UILootboxProgressBar::_progressBar);
}

bool UILootboxProgressBar::IsUsable() const {
    const engine::RectTransform* parent = _progressBarParent.Get();
    const engine::RectTransform* bar = _progressBar.Get();
    return parent && bar && bar->Owner().Parent() == &parent->Owner();
}

void UILootboxProgressBar::OnAfterDeserialize() {
    // An unbound rectangle raises no warning; two bound ones in the wrong relation do.
    if (_progressBarParent && _progressBar && !IsUsable())
        engine::Log::Warning("UILootboxProgressBar: progressBarParent не является родителем _progressBar (" +
                             Owner().Name() + ")");
}

void UILootboxProgressBar::Awake() {
    if (!IsUsable()) return;
    engine::RectTransform& bar = *_progressBar;
    bar.SetAnchoredPosition({0.0f, 0.0f});
    // With no size beyond the anchors, the bar covers exactly the anchored share: 0.25 fills the
    // left quarter at any parent width.
    bar.SetSizeDelta({0.0f, 0.0f});
    bar.SetAnchorMin({0.0f, 0.0f});
}

void UILootboxProgressBar::UpdateProgressBar(float value) {
    if (!IsUsable()) return;
    // NaN compares false both ways and would pass a clamp unchanged.
    const float share = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    _progressBar->SetAnchorMax({share, 1.0f});
}
