/*
 * The tick image's enabled flag is the only state: a click writes back its opposite, and without
 * an image it reads as off and clicks change nothing.
 */
#include "screens/hud/CheckBoxButton.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(CheckBoxButton, engine::Behaviour)

void CheckBoxButton::Describe(engine::ClassBuilder<CheckBoxButton>& c) {
    c.Field("checkImage", &CheckBoxButton::checkImage);
}

bool CheckBoxButton::Active() const {
    return checkImage && checkImage->Enabled();
}

void CheckBoxButton::Active(bool value) {
    if (checkImage) checkImage->SetEnabled(value);
}

void CheckBoxButton::OnPointerClick(engine::PointerEventData&) {
    Active(!Active());
}
