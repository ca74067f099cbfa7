#pragma once

namespace engine {

// What automatic layout asks of an element. A size of -1 means "not set"; among an object's layout elements the
// highest priority that sets a size gives it. The inputs are calculated per axis, horizontal first, before the
// sizes are read.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;

    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1.0f; }
    virtual float PreferredWidth() const { return -1.0f; }
    virtual float FlexibleWidth() const { return -1.0f; }
    virtual float MinHeight() const { return -1.0f; }
    virtual float PreferredHeight() const { return -1.0f; }
    virtual float FlexibleHeight() const { return -1.0f; }
    virtual int LayoutPriority() const { return 0; }
};

// A component that sets the layout of its own rectangle or of its children's (groups, fitters).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller that lays out its children, and so owns the layout of what lies below it.
class ILayoutGroup : public ILayoutController {};

// A controller of its own rectangle only (a content-size fitter).
class ILayoutSelfController : public ILayoutController {};

// An element that takes no part in its parent's layout.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

}  // namespace engine
