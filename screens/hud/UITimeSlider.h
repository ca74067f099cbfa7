#pragma once

#include "screens/hud/UIValueSlider.h"

// A bar of time running out: it empties as the value, the seconds gone, rises toward the maximum.
class UITimeSlider : public UIValueSlider {
public:
    void SetValue(double value) override;

    static void Describe(engine::ClassBuilder<UITimeSlider>&) {}
};
