#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/DrivenRectTransformTracker.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectTransform;

// Padding inside a layout group's rectangle.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    static void Describe(ClassBuilder<RectOffset>& c) {
        c.Field("left", &RectOffset::left)
            .Field("right", &RectOffset::right)
            .Field("top", &RectOffset::top)
            .Field("bottom", &RectOffset::bottom);
    }
};

// Where a group puts children that do not fill it: the nine alignments of a text, by the same names.
using TextAnchor = TextRenderer::Alignment;

// The base of the layout groups: it lays out its children (the active ones with a rectangle that do not ignore
// layout, in sibling order) inside its rectangle less the padding, and answers its own sizes from theirs. The
// steps are overridable; the helpers place a child along an axis and record what the group drives of it. Axis 0
// is horizontal, 1 vertical; positions along the vertical axis are measured downwards from the top.
class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other)
        : UIBehaviour(other), padding_(other.padding_), alignment_(other.alignment_) {}

    const RectOffset& Padding() const { return padding_; }
    void SetPadding(RectOffset padding);
    TextAnchor ChildAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor alignment);

    // Gathers the children; the groups' horizontal input calculation calls it first.
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override = 0;
    void SetLayoutHorizontal() override = 0;
    void SetLayoutVertical() override = 0;

    float MinWidth() const override { return totalMin_[0]; }
    float PreferredWidth() const override { return totalPreferred_[0]; }
    float FlexibleWidth() const override { return totalFlexible_[0]; }
    float MinHeight() const override { return totalMin_[1]; }
    float PreferredHeight() const override { return totalPreferred_[1]; }
    float FlexibleHeight() const override { return totalFlexible_[1]; }
    int LayoutPriority() const override { return 0; }

    const std::vector<RectTransform*>& RectChildren() const { return rectChildren_; }
    const DrivenRectTransformTracker& Tracker() const { return tracker_; }

    // The offset from the rectangle's left or top edge at which content of that size starts, by child alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;

    static void Describe(ClassBuilder<LayoutGroup>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformChildrenChanged() override { SetDirty(); }

    // Places a child along an axis at a position (and a size), anchored at the top-left corner; the group drives
    // the child's anchors, that position and that size from then on.
    void SetChildAlongAxis(RectTransform& child, int axis, float position);
    void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Queues this group's layout.
    void SetDirty();
    // When the group's own object takes no part in its parent's layout (a layout element that ignores layout),
    // queues the group's layout at once, whatever else is under way, and answers true.
    bool MarkForLayoutWhenIgnored();
    DrivenRectTransformTracker& EditTracker() { return tracker_; }
    std::vector<RectTransform*>& EditRectChildren() { return rectChildren_; }

private:
    RectOffset padding_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float totalMin_[2] = {0.0f, 0.0f};
    float totalPreferred_[2] = {0.0f, 0.0f};
    float totalFlexible_[2] = {0.0f, 0.0f};
    std::vector<RectTransform*> rectChildren_;  // for the running layout only
    DrivenRectTransformTracker tracker_;
};

}  // namespace engine
