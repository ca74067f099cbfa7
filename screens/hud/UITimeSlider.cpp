#include "screens/hud/UITimeSlider.h"

#include <cmath>

#include "engine/reflect/ClassRegistry.h"
#include "foundation/Clocks.h"

REGISTER_CLASS(UITimeSlider, UIValueSlider)

void UITimeSlider::SetValue(double value) {
    // Without a maximum there is no time to run out: an empty bar rather than a division by 0.
    SetFill(maxValue > 0.0 ? (maxValue - value) / maxValue : 0.0);
    SetCountText(Clocks::SecToTime(static_cast<float>(std::trunc(value))));
}
