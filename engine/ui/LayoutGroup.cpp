/*
 * Gathers the children a group lays out, stores the totals its parent reads and places children
 * from the top-left corner. In a rebuild CalculateLayoutInputHorizontal comes first, as it refills
 * rectChildren_ for the later steps. Derived groups supply the totals through
 * SetLayoutInputForAxis and can position children with GetStartOffset and SetChildAlongAxis.
 * Changes to settings, children or dimensions lead to SetDirty, which queues the next rebuild.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_CLASS(LayoutGroup, Behaviour)

void LayoutGroup::Describe(ClassBuilder<LayoutGroup>& c) {
    c.Field("padding", &LayoutGroup::padding_).Field("childAlignment", &LayoutGroup::alignment_);
}

void LayoutGroup::SetPadding(RectOffset padding) {
    padding_ = padding;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    SetDirty();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    for (Object* child : Owner().Children()) {
        if (!child->ActiveInHierarchy()) continue;
        auto* rect = child->GetComponent<RectTransform>();
        if (!rect) continue;
        if (!rect->Parts().IgnoresLayout()) rectChildren_.push_back(rect);
    }
    // Drops the old records, so a child that left the group is no longer tracked; placing the
    // children records them again.
    tracker_.Clear();
}

// Relies on the alignments being numbered row by row, three to a row: value 5 gives 5 % 3 * 0.5 =
// 1 across and 5 / 3 * 0.5 = 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(alignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// For width 200, padding 10 left and 20 right, and content 100, the surplus is 70, so centred
// content starts at 10 + 35 = 45. Content wider than the space makes the surplus negative, and
// centring then shifts the start back.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    const RectTransform* rect = Rect();
    const float available = rect ? (axis == 0 ? rect->Size().x : rect->Size().y) : 0.0f;
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position) {
    tracker_.Add(this, &child,
                 DrivenProperties::Anchors |
                     (axis == 0 ? DrivenProperties::AnchoredPositionX : DrivenProperties::AnchoredPositionY));
    // Only the given axis is recomputed; the other axis keeps its anchored position, and the size
    // passes through unchanged.
    Vector2 anchored = child.AnchoredPosition();
    const Vector2 size = child.SizeDelta();
    if (axis == 0)
        anchored.x = position + size.x * child.Pivot().x;
    else
        anchored.y = -position - size.y * (1.0f - child.Pivot().y);
    child.SetPlacement({0.0f, 1.0f}, {0.0f, 1.0f}, anchored, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    tracker_.Add(
        this, &child,
        DrivenProperties::Anchors | (axis == 0 ? DrivenProperties::AnchoredPositionX | DrivenProperties::SizeDeltaX
                                               : DrivenProperties::AnchoredPositionY | DrivenProperties::SizeDeltaY));
    Vector2 anchored = child.AnchoredPosition();
    Vector2 delta = child.SizeDelta();
    if (axis == 0) {
        delta.x = size;
        anchored.x = position + size * child.Pivot().x;
    } else {
        delta.y = size;
        // Position counts downwards but anchored y grows upwards, hence the signs: position 30,
        // size 20 and pivot y 0.5 give -30 - 10 = -40.
        anchored.y = -position - size * (1.0f - child.Pivot().y);
    }
    child.SetPlacement({0.0f, 1.0f}, {0.0f, 1.0f}, anchored, delta);
}

void LayoutGroup::SetDirty() {
    if (RectTransform* rect = Rect()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

bool LayoutGroup::MarkForLayoutWhenIgnored() {
    RectTransform* rect = Rect();
    if (!rect) return false;
    for (Behaviour* b : Owner().Components()) {
        auto* ignorer = dynamic_cast<ILayoutIgnorer*>(b);
        // A disabled ignorer does not count; the first enabled one that ignores layout settles the
        // answer.
        if (!ignorer || !b->Enabled() || !ignorer->IgnoreLayout()) continue;
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
        return true;
    }
    return false;
}

void LayoutGroup::OnEnable() {
    // Attached before the mark, since marking may queue this group in the registry.
    CanvasUpdateRegistry::Attach(Owner().GetRuntime());
    SetDirty();
}

void LayoutGroup::OnDisable() {
    tracker_.Clear();
    if (RectTransform* rect = Rect()) {
        // The parent's layout may depend on this group's sizes.
        if (RectTransform* parent = rect->ParentRect()) LayoutRebuilder::MarkLayoutForRebuild(*parent);
    }
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    // Dimension changes made by the layout stage itself must not queue the group again.
    if (!IsActive() || CanvasUpdateRegistry::IsRebuildingLayout()) return;
    SetDirty();
}

}  // namespace engine
