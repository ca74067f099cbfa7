#pragma once

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ElementParts.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// The walk drawing and raycasting share over one canvas's elements: depth first, each element before its
// children, in child order, carrying what the canvas groups and masks above an element say. Inactive objects,
// and nested canvases that sort apart or are disabled, are left out with their subtrees (a canvas that sorts apart
// is walked in its own turn).
struct CanvasWalk {
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
        bool clipped = false;
        Rect clip;  // in screen pixels, while clipped
        // The mask on this very object, whose own graphic may be hidden.
        const RectMask2D* ownMask = nullptr;
    };

    // visit(Object&, const ElementParts&, const State&) for every element; answering false skips the element's
    // subtree. The parts hold while visit runs unless it changes the object's components.
    template <class Visit>
    static void Run(Canvas& canvas, const Camera* camera, Visit&& visit) {
        State start;
        const CanvasGroup::Effect above =
            canvas.Owner().Parent() ? CanvasGroup::Of(*canvas.Owner().Parent()) : CanvasGroup::Effect{};
        start.alpha = above.alpha;
        start.interactable = above.interactable;
        start.blocksRaycasts = above.blocksRaycasts;
        Down(canvas.Owner(), start, camera, visit, true);
    }

private:
    template <class Visit>
    static void Down(Object& object, State state, const Camera* camera, Visit& visit, bool top) {
        if (!object.ActiveInHierarchy()) return;
        // An element's parts come from its rectangle; an object without one is sorted on the spot.
        const RectTransform* rect = object.GetComponent<RectTransform>();
        ElementParts loose;
        if (!rect) loose.Refresh(object);
        const ElementParts& parts = rect ? rect->Parts() : loose;
        if (!top && parts.canvas && (!parts.canvas->Enabled() || parts.canvas->SortsApart())) return;
        for (CanvasGroup* g : parts.canvasGroups) {
            if (!g->Enabled()) continue;
            if (g->IgnoreParentGroups()) {
                state.alpha = 1.0f;
                state.interactable = state.blocksRaycasts = true;
            }
            state.alpha *= g->Alpha();
            state.interactable = state.interactable && g->Interactable();
            state.blocksRaycasts = state.blocksRaycasts && g->BlocksRaycasts();
        }
        const RectMask2D* mask = nullptr;
        for (const RectMask2D* m : parts.masks) {
            if (m->Enabled()) mask = m;
        }
        state.ownMask = mask;
        if (!visit(object, parts, state)) return;
        if (mask) {
            if (rect) {
                const Rect r = RectTransformUtility::ScreenRect(*rect, camera);
                if (state.clipped) {
                    state.clip =
                        Rect::MinMaxRect(std::max(r.XMin(), state.clip.XMin()), std::max(r.YMin(), state.clip.YMin()),
                                         std::min(r.XMax(), state.clip.XMax()), std::min(r.YMax(), state.clip.YMax()));
                } else {
                    state.clip = r;
                }
                state.clipped = true;
            }
        }
        const auto& children = object.Children();
        for (size_t i = 0; i < children.size(); ++i)
            Down(*children[i], state, camera, visit, false);
    }
};

}  // namespace engine
