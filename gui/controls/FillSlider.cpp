/*
 * Draws a slider as an image's fill amount, taken from Value() after the base call; without an
 * image only the base runs.
 */
#include "gui/controls/FillSlider.h"

#include "engine/reflect/ClassRegistry.h"

namespace Velmora::SDK::GUI {

void FillSlider::Describe(engine::ClassBuilder<FillSlider>& c) {
    c.Field("fillImage", &FillSlider::fillImage);
}

void FillSlider::SetValue(float v) {
    Slider::SetValue(v);
    if (engine::UIImage* image = fillImage.Get()) image->SetFillAmount(Value());
}

}  // namespace Velmora::SDK::GUI

REGISTER_CLASS(Velmora::SDK::GUI::FillSlider, Slider)
