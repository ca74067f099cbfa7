#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/UIImage.h"
#include "gui/controls/Slider.h"

namespace Velmora::SDK::GUI {

// Shows the value as the fill amount of an image.
class FillSlider : public Slider {
public:
    engine::Ref<engine::UIImage> fillImage;

    void SetValue(float v) override;

    static void Describe(engine::ClassBuilder<FillSlider>& c);
};

}  // namespace Velmora::SDK::GUI
