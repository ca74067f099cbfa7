#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// A row or a column: children one after another with spacing between. Along the line each child gets its
// minimum size first, then towards its preferred size as the space allows, then the space left over in proportion
// to the flexible sizes; across it each child fills the line within its sizes. Without control of a child's size
// the child keeps its own and is only placed; force expand counts every child as at least flexible one.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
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
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;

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
