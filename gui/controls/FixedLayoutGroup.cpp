/*
 * Lays out children by copying the world position and the rotation of authored anchors, all in the
 * vertical pass.
 */
#include "gui/controls/FixedLayoutGroup.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(FixedLayoutGroup, engine::LayoutGroup)

void FixedLayoutGroup::Describe(engine::ClassBuilder<FixedLayoutGroup>& c) {
    c.Field("Positions", &FixedLayoutGroup::Positions);
}

void FixedLayoutGroup::SetLayoutVertical() {
    if (Positions.empty()) return;
    const std::vector<engine::RectTransform*>& children = RectChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        engine::RectTransform* child = children[i];
        // With three anchors, children 0 to 2 take their own and child 5 takes min(5, 2) = 2. The
        // early return above keeps size() - 1 from wrapping round on an empty list.
        const engine::RectTransform* anchor = Positions[std::min(i, Positions.size() - 1)].Get();
        if (!child || !anchor) continue;
        EditTracker().Add(this, child, engine::DrivenProperties::AnchoredPosition | engine::DrivenProperties::Rotation);
        child->GetTransform().SetRotation(anchor->GetTransform().Rotation());
        child->SetWorldPosition(anchor->GetTransform().Position());
    }
}

void FixedLayoutGroup::OnRectTransformDimensionsChange() {
    if (!MarkForLayoutWhenIgnored()) LayoutGroup::OnRectTransformDimensionsChange();
}
