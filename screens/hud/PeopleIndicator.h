#pragma once

#include "engine/core/Color.h"
#include "screens/hud/ResourceIndicator.h"

// A counter with a plain number: the label only, in whole decimal digits, never shortened.
class PeopleIndicator : public ResourceIndicator {
public:
    using ResourceIndicator::FinalPulse;

    // Writes the label and leaves the stored value as it was.
    void SetValue(double value) override;
    void Pulse() override;
    void FinalPulse() override;
    void StartTween(engine::Color color);

    static void Describe(engine::ClassBuilder<PeopleIndicator>&) {}
};
