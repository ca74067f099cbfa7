/*
 * Splits a row between two layout elements in proportion to the slider value whenever it is set.
 */
#include "gui/controls/PartedSlider.h"

#include "engine/reflect/ClassRegistry.h"

namespace Velmora::SDK::GUI {

void PartedSlider::Describe(engine::ClassBuilder<PartedSlider>& c) {
    c.Field("fillPart", &PartedSlider::fillPart).Field("emptyPart", &PartedSlider::emptyPart);
}

void PartedSlider::SetValue(float v) {
    Slider::SetValue(v);
    // A value of 0.25 gives widths of 2500 and 7500, a 1:3 split.
    if (engine::LayoutElement* fill = fillPart.Get()) fill->SetFlexibleWidth(Value() * Multiplier);
    if (engine::LayoutElement* empty = emptyPart.Get()) empty->SetFlexibleWidth((1.0f - Value()) * Multiplier);
}

}  // namespace Velmora::SDK::GUI

REGISTER_CLASS(Velmora::SDK::GUI::PartedSlider, Slider)
