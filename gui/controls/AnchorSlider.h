#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/RectTransform.h"
#include "gui/controls/Slider.h"

namespace Velmora::SDK::GUI {

// Shows the value as the right edge of a rectangle's anchors.
class AnchorSlider : public Slider {
public:
    engine::Ref<engine::RectTransform> Image;

    void SetValue(float v) override;

    static void Describe(engine::ClassBuilder<AnchorSlider>& c);
};

}  // namespace Velmora::SDK::GUI
