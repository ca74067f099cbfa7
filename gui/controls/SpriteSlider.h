#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "gui/controls/Slider.h"

namespace Velmora::SDK::GUI {

// Shows the value as the drawn size of a sprite, between two sizes.
class SpriteSlider : public Slider {
public:
    engine::Ref<engine::SpriteRenderer> targetSprite;
    engine::Vector2 minSize;
    engine::Vector2 maxSize;

    void SetValue(float v) override;

    static void Describe(engine::ClassBuilder<SpriteSlider>& c);
};

}  // namespace Velmora::SDK::GUI
