/*
 * Sets a rectangle's size from the minimum or preferred size of its layout, one axis at a time.
 * Changing a mode marks the layout for a rebuild through SetDirty, and the two SetLayout methods
 * later run Fit. The horizontal pass must come first, since it empties the tracker that both axes
 * fill.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_CLASS(ContentSizeFitter, Behaviour)

std::optional<int64_t> ReadEnumName(std::type_identity<ContentSizeFitter::FitMode>, std::string_view name) {
    if (name == "Unconstrained") return 0;
    if (name == "MinSize") return 1;
    if (name == "PreferredSize") return 2;
    return std::nullopt;
}

void ContentSizeFitter::Describe(ClassBuilder<ContentSizeFitter>& c) {
    c.Field("horizontalFit", &ContentSizeFitter::horizontal_).Field("verticalFit", &ContentSizeFitter::vertical_);
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    horizontal_ = mode;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    vertical_ = mode;
    SetDirty();
}

void ContentSizeFitter::SetDirty() {
    // Fit resizes the rectangle, which can raise a dimensions change and lead back here; without
    // the rebuild check the layout could queue itself again.
    if (!IsActive() || CanvasUpdateRegistry::IsRebuildingLayout()) return;
    if (RectTransform* rect = Rect()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void ContentSizeFitter::Fit(int axis) {
    RectTransform* rect = Rect();
    if (!rect) return;
    // Cleared before the mode is checked, so an axis switched to Unconstrained is no longer
    // reported as driven.
    if (axis == 0) tracker_.Clear();
    const FitMode mode = axis == 0 ? horizontal_ : vertical_;
    if (mode == FitMode::Unconstrained) return;
    tracker_.Add(this, rect, axis == 0 ? DrivenProperties::SizeDeltaX : DrivenProperties::SizeDeltaY);
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                                : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine
