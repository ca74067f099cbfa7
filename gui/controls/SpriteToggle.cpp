/*
 * Switches an image between its on and off looks. Deserialization first turns the authored assets
 * into sprites, which SetActive then chooses from.
 */
#include "gui/controls/SpriteToggle.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"

REGISTER_CLASS(SpriteToggle, GUIItem)

void SpriteToggle::Describe(engine::ClassBuilder<SpriteToggle>& c) {
    c.Field("activeSprite", &SpriteToggle::activeAsset)
        .Field("passiveSprite", &SpriteToggle::passiveAsset)
        .Field("image", &SpriteToggle::image)
        .Field("_isCheced", &SpriteToggle::_isCheced);
}

void SpriteToggle::OnAfterDeserialize() {
    // A missing asset leaves the sprite member as it was.
    if (activeAsset) activeSprite = engine::RenderAssets::SpriteFrom(*activeAsset);
    if (passiveAsset) passiveSprite = engine::RenderAssets::SpriteFrom(*passiveAsset);
    activeAsset.reset();
    passiveAsset.reset();
}

void SpriteToggle::SetActive(bool active) {
    // Stored before the image is looked up, so Active() answers correctly even without an image.
    _isCheced = active;
    engine::UIImage* target = image.Get();
    if (!target) return;
    // The passive sprite alone decides the mode; without it only the tint changes.
    if (passiveSprite)
        target->SetSprite(active ? activeSprite : passiveSprite);
    else
        target->SetColor(active ? engine::Color::White() : engine::Color(1.0f, 1.0f, 1.0f, 0.5f));
}
