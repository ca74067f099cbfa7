/*
 * Turns each value write into a sprite size by extending the base slider's SetValue, so animated
 * runs resize the sprite too.
 */
#include "gui/controls/SpriteSlider.h"

#include "engine/reflect/ClassRegistry.h"

namespace Velmora::SDK::GUI {

void SpriteSlider::Describe(engine::ClassBuilder<SpriteSlider>& c) {
    c.Field("targetSprite", &SpriteSlider::targetSprite)
        .Field("minSize", &SpriteSlider::minSize)
        .Field("maxSize", &SpriteSlider::maxSize);
}

void SpriteSlider::SetValue(float v) {
    Slider::SetValue(v);
    // Value() is read after the base has clamped: v = 1.4 draws maxSize, nothing larger.
    if (engine::SpriteRenderer* sprite = targetSprite.Get())
        sprite->SetSize(engine::Vector2::Lerp(minSize, maxSize, Value()));
}

}  // namespace Velmora::SDK::GUI

REGISTER_CLASS(Velmora::SDK::GUI::SpriteSlider, Slider)
