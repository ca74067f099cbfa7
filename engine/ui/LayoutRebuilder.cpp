#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Children first, then the rectangle's own layout elements. Only layout groups look at their children's inputs.
// The parts are asked afresh at each step: a callback may add components.
void Calculate(RectTransform& rect, bool horizontal) {
    Object& object = rect.Owner();
    if (!object.ActiveInHierarchy()) return;
    // Nothing below changed since the last rebuild: the inputs calculated then still hold.
    if (!rect.LayoutInputsDirty()) return;
    if (rect.Parts().HasActiveGroup()) {
        const auto& children = object.Children();
        for (size_t i = 0; i < children.size(); ++i) {
            if (auto* child = children[i]->GetComponent<RectTransform>()) Calculate(*child, horizontal);
        }
    }
    for (size_t i = 0; i < rect.Parts().layoutElements.size(); ++i) {
        const ElementParts::LayoutElementPart part = rect.Parts().layoutElements[i];
        if (!part.owner->IsActiveAndEnabled()) continue;
        if (horizontal)
            part.element->CalculateLayoutInputHorizontal();
        else
            part.element->CalculateLayoutInputVertical();
    }
    rect.CountLayoutInputs(horizontal ? 0 : 1);
    if (!horizontal) rect.SetLayoutDirtyFlags(false, rect.LayoutControlDirty());
}

// The rectangle's own controllers (a fitter before a group, since the group lays out in the fitted size), then
// its children's, through every object that has a controller.
void Control(RectTransform& rect, bool horizontal) {
    Object& object = rect.Owner();
    if (!object.ActiveInHierarchy()) return;
    bool any = false;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < rect.Parts().controllers.size(); ++i) {
            const ElementParts::ControllerPart part = rect.Parts().controllers[i];
            if (!part.owner->IsActiveAndEnabled() || part.self != (pass == 0)) continue;
            any = true;
            if (horizontal)
                part.controller->SetLayoutHorizontal();
            else
                part.controller->SetLayoutVertical();
        }
    }
    if (any) {
        // A child that was not marked and kept its size lays out its own children as it did.
        const auto& children = object.Children();
        for (size_t i = 0; i < children.size(); ++i) {
            auto* child = children[i]->GetComponent<RectTransform>();
            if (child && child->LayoutControlDirty()) Control(*child, horizontal);
        }
    }
    if (!horizontal) rect.SetLayoutDirtyFlags(rect.LayoutInputsDirty(), false);
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    if (IsRebuilding()) return;
    if (!rect.Owner().ActiveInHierarchy()) return;
    RectTransform* root = nullptr;
    rect.SetLayoutDirtyFlags(true, true);
    // The rectangle itself counts when it controls its own layout (a fitter, a group).
    if (rect.Parts().HasActiveController()) root = &rect;
    for (RectTransform* parent = rect.ParentRect(); parent && parent->Parts().HasActiveGroup();
         parent = parent->ParentRect()) {
        parent->SetLayoutDirtyFlags(true, true);
        root = parent;
    }
    if (root) CanvasUpdateRegistry::QueueLayout(*root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    struct Depth {
        Depth() { ++depth_; }
        ~Depth() { --depth_; }
    } depth;
    // Forced, this rectangle is laid out even when nothing was marked; below it, what was not marked and kept
    // its size stays as the last rebuild left it.
    rect.SetLayoutDirtyFlags(true, true);
    Calculate(rect, true);
    Control(rect, true);
    Calculate(rect, false);
    Control(rect, false);
}

}  // namespace engine
