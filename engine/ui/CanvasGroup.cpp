/*
 * Combines the alpha and interaction flags of nested groups and tells the controls below when the
 * answer may have changed. Of reads the groups from an object upwards on request and stores
 * nothing. Changed goes the other way, down the subtree; a new alpha or raycast flag skips it and
 * shows at the next read.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(CanvasGroup, Behaviour)

void CanvasGroup::Describe(ClassBuilder<CanvasGroup>& c) {
    c.Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable_)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = Mathf::Clamp01(alpha);
}

void CanvasGroup::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    Changed();
}

void CanvasGroup::SetBlocksRaycasts(bool on) {
    blocksRaycasts_ = on;
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
    if (on == ignoreParentGroups_) return;
    ignoreParentGroups_ = on;
    Changed();
}

CanvasGroup::Effect CanvasGroup::Of(const Object& object) {
    Effect e;
    for (const Object* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (const Behaviour* b : o->Components()) {
            const auto* g = dynamic_cast<const CanvasGroup*>(b);
            if (!g || !g->Enabled()) continue;
            e.alpha *= g->alpha_;
            e.interactable = e.interactable && g->interactable_;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts_;
            // The climb ends only after the object's remaining components are read. Alphas of 0.5
            // here and 0.5 on the parent give 0.25, or 0.5 when this group ignores its parents.
            stop = stop || g->ignoreParentGroups_;
        }
        if (stop) break;
    }
    return e;
}

void CanvasGroup::Changed() {
    // The controls below follow at once (a button greys out as its group stops being interactable).
    struct Walk {
        static void Down(Object& o) {
            const auto& components = o.Components();
            // Going by index, with the size read afresh, holds no iterator across a handler that
            // may add components.
            for (size_t i = 0; i < components.size(); ++i) {
                if (auto* ui = dynamic_cast<UIBehaviour*>(components[i])) ui->OnCanvasGroupChanged();
            }
            const auto& children = o.Children();
            for (size_t i = 0; i < children.size(); ++i)
                Down(*children[i]);
        }
    };
    Walk::Down(Owner());
}

}  // namespace engine
