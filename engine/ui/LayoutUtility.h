#pragma once

namespace engine {

class ILayoutElement;
class RectTransform;

// An element's sizes as automatic layout sees them, over all its enabled layout elements: the highest priority
// that sets a size (not -1) gives it, and among equal priorities the largest. Axis 0 is horizontal, 1 vertical.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    // Never below the minimum size.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);

    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }

    // The property read through `get` by priority, or `fallback` when no element sets it.
    static float GetLayoutProperty(const RectTransform& rect, float (*get)(const ILayoutElement&), float fallback);
};

}  // namespace engine
