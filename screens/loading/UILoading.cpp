/*
 * Switches one shared cover object on and off: Awake registers the cover and hides it, Show
 * reaches it through that registration, and OnHidden turns it off again.
 */
#include "screens/loading/UILoading.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(UILoading, engine::Behaviour)

void UILoading::Describe(engine::ClassBuilder<UILoading>& c) {
    c.Operation("OnHidden", &UILoading::OnHidden);
}

void UILoading::Awake() {
    instance_ = engine::Ref<UILoading>(this);
    Owner().SetActive(false);
}

void UILoading::Show() {
    if (UILoading* cover = instance()) cover->Owner().SetActive(true);
}

void UILoading::OnHidden() {
    Owner().SetActive(false);
}
