#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/RectTransform.h"
#include "gui/controls/Slider.h"

namespace Velmora::SDK::GUI {

// Shows the value as the horizontal scale of a rectangle.
class ScaleSlider : public Slider {
public:
    engine::Ref<engine::RectTransform> fillRect;

    void SetValue(float v) override;

    static void Describe(engine::ClassBuilder<ScaleSlider>& c);
};

}  // namespace Velmora::SDK::GUI
