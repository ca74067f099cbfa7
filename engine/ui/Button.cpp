/*
 * Routes pointer clicks and presses from code through one check, so an inactive or
 * non-interactable button raises no event.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(Button, Selectable)

void Button::Describe(ClassBuilder<Button>& c) {
    c.Field("onClick", &Button::onClick_);
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick_.Invoke();
}

}  // namespace engine
