#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

template <class I>
bool HasActive(const Object& object) {
    for (const Behaviour* b : object.Components()) {
        if (dynamic_cast<const I*>(b) && b->IsActiveAndEnabled()) return true;
    }
    return false;
}

// Children first, then the rectangle's own layout elements. Only layout groups look at their children's inputs.
void Calculate(RectTransform& rect, bool horizontal) {
    Object& object = rect.Owner();
    if (!object.ActiveInHierarchy()) return;
    if (HasActive<ILayoutGroup>(object)) {
        const auto& children = object.Children();
        for (size_t i = 0; i < children.size(); ++i) {
            if (auto* child = children[i]->GetComponent<RectTransform>()) Calculate(*child, horizontal);
        }
    }
    const auto& components = object.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* e = dynamic_cast<ILayoutElement*>(components[i]);
        if (!e || !components[i]->IsActiveAndEnabled()) continue;
        if (horizontal)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    }
}

// The rectangle's own controllers (a fitter before a group, since the group lays out in the fitted size), then
// its children's, through every object that has a controller.
void Control(RectTransform& rect, bool horizontal) {
    Object& object = rect.Owner();
    if (!object.ActiveInHierarchy()) return;
    bool any = false;
    const auto& components = object.Components();
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < components.size(); ++i) {
            auto* c = dynamic_cast<ILayoutController*>(components[i]);
            if (!c || !components[i]->IsActiveAndEnabled()) continue;
            const bool self = dynamic_cast<ILayoutSelfController*>(c) != nullptr;
            if (self != (pass == 0)) continue;
            any = true;
            if (horizontal)
                c->SetLayoutHorizontal();
            else
                c->SetLayoutVertical();
        }
    }
    if (!any) return;
    const auto& children = object.Children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (auto* child = children[i]->GetComponent<RectTransform>()) Control(*child, horizontal);
    }
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    if (CanvasUpdateRegistry::IsRebuildingLayout()) return;
    if (!rect.Owner().ActiveInHierarchy()) return;
    RectTransform* root = nullptr;
    // The rectangle itself counts when it controls its own layout (a fitter, a group).
    if (HasActive<ILayoutController>(rect.Owner())) root = &rect;
    for (RectTransform* parent = rect.ParentRect(); parent && HasActive<ILayoutGroup>(parent->Owner());
         parent = parent->ParentRect())
        root = parent;
    if (root) CanvasUpdateRegistry::QueueLayout(*root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    Calculate(rect, true);
    Control(rect, true);
    Calculate(rect, false);
    Control(rect, false);
}

}  // namespace engine
