/*
 * Lays children out in one row or one column, with the same code for both directions. For each
 * axis CalcAlongAxis first adds up what the children ask for and stores the totals, then
 * SetChildrenAlongAxis reads those totals back to share out the real size, so the first must have
 * run before the second. Both take a child's sizes from GetChildSizes, which keeps the measured
 * values between passes.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_CLASS(HorizontalOrVerticalLayoutGroup, LayoutGroup)
ENGINE_REGISTER_CLASS(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
ENGINE_REGISTER_CLASS(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)

void HorizontalOrVerticalLayoutGroup::Describe(ClassBuilder<HorizontalOrVerticalLayoutGroup>& c) {
    c.Abstract()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing_)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::forceExpandWidth_)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::forceExpandHeight_)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::controlWidth_)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::controlHeight_);
}

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    spacing_ = spacing;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpand(bool width, bool height) {
    forceExpandWidth_ = width;
    forceExpandHeight_ = height;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildControlSize(bool width, bool height) {
    controlWidth_ = width;
    controlHeight_ = height;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(size_t index, const RectTransform& child, int axis,
                                                    bool controlSize, bool forceExpand, float& min, float& preferred,
                                                    float& flexible) {
    if (!controlSize) {
        // A child whose size is not controlled asks for exactly the size it has and does not
        // stretch by itself.
        min = axis == 0 ? child.SizeDelta().x : child.SizeDelta().y;
        preferred = min;
        flexible = 0.0f;
    } else {
        std::vector<KeptSizes>& kept = kept_[axis];
        if (kept.size() <= index) kept.resize(index + 1);
        KeptSizes& k = kept[index];
        const uint32_t version = child.LayoutInputsVersion(axis);
        // Kept sizes hold for one child at one index and one version of its layout inputs.
        // Reordering the children or changing an input makes the entry miss, and it is measured
        // again.
        if (k.child.Get() != &child || k.version != version) {
            k.child = const_cast<RectTransform*>(&child);
            k.version = version;
            k.min = LayoutUtility::GetMinSize(child, axis);
            k.preferred = LayoutUtility::GetPreferredSize(child, axis);
            k.flexible = LayoutUtility::GetFlexibleSize(child, axis);
        }
        min = k.min;
        preferred = k.preferred;
        flexible = k.flexible;
    }
    // Applied after the kept values are read, not stored with them, so switching force expand
    // needs no new measuring.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    const bool control = axis == 0 ? controlWidth_ : controlHeight_;
    const bool expand = axis == 0 ? forceExpandWidth_ : forceExpandHeight_;
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
    // True when the axis runs across the group's direction: a vertical group on axis 0 gives true,
    // a horizontal group on axis 0 gives false.
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = RectChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        const RectTransform* child = children[i];
        float min, preferred, flexible;
        GetChildSizes(i, *child, axis, control, expand, min, preferred, flexible);
        if (alongOtherAxis) {
            // Across the direction the largest child decides, and spacing plays no part.
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !children.empty()) {
        // One spacing was added per child, but there is one gap fewer. Three children of 50 with
        // spacing 10 and padding 20 give 20 + 180 - 10 = 190.
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Keeps preferred from falling below the minimum, which the interpolation when placing relies
    // on.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const RectTransform* own = Rect();
    if (!own) return;
    const float size = axis == 0 ? own->Size().x : own->Size().y;
    const bool control = axis == 0 ? controlWidth_ : controlHeight_;
    const bool expand = axis == 0 ? forceExpandWidth_ : forceExpandHeight_;
    const float alignment = GetAlignmentOnAxis(axis);
    const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = RectChildren();
    if (alongOtherAxis) {
        const float inner = size - padding;
        for (size_t i = 0; i < children.size(); ++i) {
            RectTransform* child = children[i];
            float min, preferred, flexible;
            GetChildSizes(i, *child, axis, control, expand, min, preferred, flexible);
            // A child that can stretch may fill the inner size, another stops at its preferred
            // size. With size 200, padding 20, minimum 50 and preferred 100, the result is 180
            // when flexible and 100 when not. A minimum above the inner size wins, and the child
            // overflows.
            const float required = Mathf::Clamp(inner, min, flexible > 0.0f ? size : preferred);
            const float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                const float own_size = axis == 0 ? child->SizeDelta().x : child->SizeDelta().y;
                // Position alone is set, lining the child up inside its slot: a child of 100 in a
                // forced slot of 180 at alignment 0.5 moves 40 further in.
                SetChildAlongAxis(*child, axis, start + (required - own_size) * alignment);
            }
        }
        return;
    }
    float position = static_cast<float>(axis == 0 ? Padding().left : Padding().top);
    float flexibleMultiplier = 0.0f;
    const float surplus = size - GetTotalPreferredSize(axis);
    // Space beyond the preferred total either moves the whole block by the alignment, when no
    // child is flexible, or is split by flexible weight. Size 400, preferred 300 and a flexible
    // total of 2 give 50 per unit. Padding is taken off the first case's total because that total
    // already includes it.
    if (surplus > 0.0f) {
        if (GetTotalFlexibleSize(axis) == 0.0f)
            position = GetStartOffset(axis, GetTotalPreferredSize(axis) - padding);
        else
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0.0f;
    // Equal totals would divide by zero; minimum and preferred then agree for the group and 0
    // serves. Otherwise a size of 200 between 100 and 300 gives 0.5, so each child gets half of
    // the way to its preferred size. Below the minimum total the clamp holds children at their
    // minimum and they run past the end.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        minMaxLerp =
            Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    }
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* child = children[i];
        float min, preferred, flexible;
        GetChildSizes(i, *child, axis, control, expand, min, preferred, flexible);
        const float childSize = Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, position, childSize);
        } else {
            const float own_size = axis == 0 ? child->SizeDelta().x : child->SizeDelta().y;
            SetChildAlongAxis(*child, axis, position + (childSize - own_size) * alignment);
        }
        // Advances by the slot, not by the child's own size, so uncontrolled children keep the
        // spacing between slots.
        position += childSize + spacing_;
    }
}

}  // namespace engine
