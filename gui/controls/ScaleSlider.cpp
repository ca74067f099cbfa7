/*
 * Writes the slider value to the x scale of fillRect whenever it is set, keeping y and z.
 */
#include "gui/controls/ScaleSlider.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"

namespace Velmora::SDK::GUI {

void ScaleSlider::Describe(engine::ClassBuilder<ScaleSlider>& c) {
    c.Field("fillRect", &ScaleSlider::fillRect);
}

void ScaleSlider::SetValue(float v) {
    // Goes first because the scale is taken from Value(), not from v.
    Slider::SetValue(v);
    engine::RectTransform* rect = fillRect.Get();
    if (!rect) return;
    engine::Vector3 scale = rect->GetTransform().LocalScale();
    scale.x = Value();
    rect->GetTransform().SetLocalScale(scale);
}

}  // namespace Velmora::SDK::GUI

REGISTER_CLASS(Velmora::SDK::GUI::ScaleSlider, Slider)
