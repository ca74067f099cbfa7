/*
 * Finds the size an element asks for by walking its layout elements and letting their priorities
 * decide. The per-axis getters only pick which property to read and hand it as a plain function to
 * GetLayoutProperty, which makes the choice. Nothing is kept here between calls, so each call
 * walks the list again.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/core/Object.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float LayoutUtility::GetLayoutProperty(const RectTransform& rect, float (*get)(const ILayoutElement&), float fallback) {
    float value = fallback;
    int best = INT_MIN;
    for (const ElementParts::LayoutElementPart& part : rect.Parts().layoutElements) {
        if (!part.owner->IsActiveAndEnabled()) continue;
        const ILayoutElement* e = part.element;
        const float v = get(*e);
        // Skipped before its priority is looked at, so an unset property does not hide a lower
        // priority that sets it: (priority 2, -1), (1, 30) and (1, 50) give 50.
        if (v < 0.0f) continue;
        const int priority = e->LayoutPriority();
        if (priority > best) {
            value = v;
            best = priority;
        } else if (priority == best && v > value) {
            value = v;
        }
    }
    return value;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0.0f)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float preferred = axis == 0 ? GetLayoutProperty(
                                            rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0.0f)
                                      : GetLayoutProperty(
                                            rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0.0f);
    // The two values may come from different elements, so a minimum of 80 can meet a preferred
    // size of 50; the result is then 80.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0.0f)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0.0f);
}

}  // namespace engine
