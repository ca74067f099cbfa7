#pragma once

#include <cstdint>
#include <vector>
#include "engine/reflect/ClassBuilder.h"

#include "engine/core/Ref.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A row or a column: children one after another with spacing between. Along the line each child gets its
// minimum size first, then towards its preferred size as the space allows, then the space left over in proportion
// to the flexible sizes; across it each child fills the line within its sizes. Without control of a child's size
// the child keeps its own and is only placed; force expand counts every child as at least flexible one.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    HorizontalOrVerticalLayoutGroup() = default;
    // A copy reads its own children's sizes afresh.
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup& other)
        : LayoutGroup(other),
          spacing_(other.spacing_),
          forceExpandWidth_(other.forceExpandWidth_),
          forceExpandHeight_(other.forceExpandHeight_),
          controlWidth_(other.controlWidth_),
          controlHeight_(other.controlHeight_) {}

    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing);
    bool ChildForceExpandWidth() const { return forceExpandWidth_; }
    bool ChildForceExpandHeight() const { return forceExpandHeight_; }
    bool ChildControlWidth() const { return controlWidth_; }
    bool ChildControlHeight() const { return controlHeight_; }
    void SetChildForceExpand(bool width, bool height);
    void SetChildControlSize(bool width, bool height);

    static void Describe(ClassBuilder<HorizontalOrVerticalLayoutGroup>& c);

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    // The sizes of the child at `index` of the laid-out children; those read through its layout elements are kept
    // until the child's inputs are calculated again.
    void GetChildSizes(size_t index, const RectTransform& child, int axis, bool controlSize, bool forceExpand,
                       float& min, float& preferred, float& flexible);

    struct KeptSizes {
        Ref<RectTransform> child;  // a handle, so a child destroyed and another made in its place never match
        uint32_t version = 0;
        float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
    };
    std::vector<KeptSizes> kept_[2];

    float spacing_ = 0.0f;
    bool forceExpandWidth_ = true;
    bool forceExpandHeight_ = true;
    bool controlWidth_ = true;
    bool controlHeight_ = true;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, false);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
    static void Describe(ClassBuilder<HorizontalLayoutGroup>&) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, true);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
    static void Describe(ClassBuilder<VerticalLayoutGroup>&) {}
};

}  // namespace engine
