/*
 * Sorts an object's components into lists by role, so that later queries loop over a few pointers
 * instead of casting. Refresh compares the component list with the one last sorted and calls Sort
 * when they differ. The lists hold raw pointers, so after a component change Refresh has to run
 * before they are used again.
 */
#include "engine/ui/ElementParts.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

void ElementParts::Refresh(const Object& object) {
    const auto& components = object.Components();
    bool same = components.size() == sorted_.size();
    // Compared position by position, so a mere reordering sorts again too; the size test above
    // keeps the index inside sorted_.
    for (size_t i = 0; same && i < components.size(); ++i)
        same = sorted_[i].Get() == components[i];
    if (!same) Sort(object);
}

void ElementParts::Sort(const Object& object) {
    layoutElements.clear();
    controllers.clear();
    groups.clear();
    ignorers.clear();
    toolkit.clear();
    graphics.clear();
    canvasGroups.clear();
    masks.clear();
    canvas = nullptr;
    sorted_.clear();
    for (Behaviour* b : object.Components()) {
        sorted_.emplace_back(b);
        if (auto* e = dynamic_cast<ILayoutElement*>(b)) layoutElements.push_back({b, e});
        // One component can land in several lists: a ContentSizeFitter goes into controllers with
        // self true, and into toolkit as well.
        if (auto* c = dynamic_cast<ILayoutController*>(b)) {
            controllers.push_back({b, c, dynamic_cast<ILayoutSelfController*>(c) != nullptr});
            if (dynamic_cast<ILayoutGroup*>(c)) groups.push_back(b);
        }
        if (auto* i = dynamic_cast<ILayoutIgnorer*>(b)) ignorers.push_back({b, i});
        auto* ui = dynamic_cast<UIBehaviour*>(b);
        if (!ui) continue;
        toolkit.push_back(ui);
        if (auto* g = dynamic_cast<Graphic*>(ui)) graphics.push_back(g);
        if (auto* g = dynamic_cast<CanvasGroup*>(ui)) canvasGroups.push_back(g);
        if (auto* m = dynamic_cast<RectMask2D*>(ui)) masks.push_back(m);
        // With several canvases on one object, the first in component order is kept.
        if (auto* c = dynamic_cast<Canvas*>(ui); c && !canvas) canvas = c;
    }
}

bool ElementParts::HasActiveGroup() const {
    for (const Behaviour* b : groups) {
        if (b->IsActiveAndEnabled()) return true;
    }
    return false;
}

bool ElementParts::HasActiveController() const {
    for (const ControllerPart& c : controllers) {
        if (c.owner->IsActiveAndEnabled()) return true;
    }
    return false;
}

bool ElementParts::IgnoresLayout() const {
    for (const IgnorerPart& i : ignorers) {
        // Both answers are asked at each call, because neither enabling a component nor changing
        // its flag alters the list that Refresh compares.
        if (i.owner->IsActiveAndEnabled() && i.ignorer->IgnoreLayout()) return true;
    }
    return false;
}

}  // namespace engine
