/*
 * Drives onClick from pointer events through one routine: a press starts it, and a release or an
 * exit stops it.
 */
#include "gui/controls/HoldButton.h"

#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"

REGISTER_CLASS(HoldButton, engine::Behaviour)

void HoldButton::Describe(engine::ClassBuilder<HoldButton>& c) {
    c.Field("RepeatTimeout", &HoldButton::RepeatTimeout)
        .Field("RepeatInterval", &HoldButton::RepeatInterval)
        .Field("onClick", &HoldButton::onClick);
}

void HoldButton::OnPointerDown(engine::PointerEventData& /*data*/) {
    // Pressing again without a release would otherwise leave two repeat loops running.
    StopAllRoutines();
    StartRoutine(Repeat());
}

void HoldButton::OnPointerUp(engine::PointerEventData& /*data*/) {
    StopAllRoutines();
}

void HoldButton::OnPointerExit(engine::PointerEventData& /*data*/) {
    StopAllRoutines();
}

engine::Routine HoldButton::Repeat() {
    onClick.Invoke();
    co_await engine::Wait::Seconds(RepeatTimeout);
    // Tested after each wait, so a pointer lifted during the pause ends the loop without another
    // click.
    while (engine::Input::PointerHeld()) {
        onClick.Invoke();
        co_await engine::Wait::Seconds(RepeatInterval);
    }
}
