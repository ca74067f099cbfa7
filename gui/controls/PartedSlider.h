#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/LayoutElement.h"
#include "gui/controls/Slider.h"

namespace Velmora::SDK::GUI {

// Shows the value as the share of two siblings in a row: their flexible widths.
class PartedSlider : public Slider {
public:
    static constexpr float Multiplier = 10000.0f;

    engine::Ref<engine::LayoutElement> fillPart;
    engine::Ref<engine::LayoutElement> emptyPart;

    void SetValue(float v) override;

    static void Describe(engine::ClassBuilder<PartedSlider>& c);
};

}  // namespace Velmora::SDK::GUI
