/*
 * Draws a slider by setting the rectangle's right anchor from Value(), read back after the base
 * class has handled v; the vertical anchor is kept.
 */
#include "gui/controls/AnchorSlider.h"

#include "engine/reflect/ClassRegistry.h"

namespace Velmora::SDK::GUI {

void AnchorSlider::Describe(engine::ClassBuilder<AnchorSlider>& c) {
    c.Field("Image", &AnchorSlider::Image);
}

void AnchorSlider::SetValue(float v) {
    Slider::SetValue(v);
    engine::RectTransform* rect = Image.Get();
    if (rect) rect->SetAnchorMax({Value(), rect->AnchorMax().y});
}

}  // namespace Velmora::SDK::GUI

REGISTER_CLASS(Velmora::SDK::GUI::AnchorSlider, Slider)
