/*
 * Adapts the shared counter to a number written in full and a label that takes on a colour when it
 * pulses.
 */
#include "screens/hud/PeopleIndicator.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Text.h"
#include "foundation/InvariantNumber.h"

REGISTER_CLASS(PeopleIndicator, ResourceIndicator)

namespace {
constexpr float FinalPulseTime = 0.3f;
}

void PeopleIndicator::SetValue(double value) {
    if (engine::Text* text = label.Get()) text->SetText(InvariantNumber::Format(value));
}

void PeopleIndicator::Pulse() {
    // The base pulse animates only the icon, so the label keeps this colour until something sets
    // another.
    if (engine::Text* text = label.Get()) text->SetColor(GoodColor);
    ResourceIndicator::Pulse();
}

void PeopleIndicator::FinalPulse() {
    FinalPulseAnimation(FinalPulseTime);
}

void PeopleIndicator::StartTween(engine::Color color) {
    if (engine::Text* text = label.Get()) text->SetColor(color);
    FinalPulseAnimation(FinalPulseTime);
}
