/*
 * Records the entity of each opening and offers the run length to callers that hold no window.
 */
#include "screens/UIBoiler.h"

#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"

REGISTER_CLASS(UIBoiler, WindowBase)

void UIBoiler::Describe(engine::ClassBuilder<UIBoiler>& c) {
    c.Field("boilerDuration", &UIBoiler::boilerDuration);
}

int32_t UIBoiler::BoilerDuration() {
    static engine::Ref<UIBoiler> window;
    // Looked up again whenever the kept reference reads as none, so a window registered later is
    // still found; until then callers get 60.
    if (!window) window = instance();
    return window ? window->boilerDuration : BoilerDurationDefault;
}

bool UIBoiler::Open(EntityBase* entity) {
    opened_.emplace_back(entity);
    WindowBase::Open();
    return true;
}

void UIBoiler::ResetForTests() {
    opened_.clear();
    CloseNow();
}
