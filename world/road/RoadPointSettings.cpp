/*
 * Registers the drawing settings of a road cell type as named fields and turns the loaded sprite
 * asset into the sprite itself.
 */
#include "world/road/RoadPointSettings.h"

#include "engine/render/RenderAssets.h"

void RoadPointSettings::Describe(engine::ClassBuilder<RoadPointSettings>& c) {
    c.Field("Name", &RoadPointSettings::Name)
        .Field("Type", &RoadPointSettings::Type)
        .Field("sprite", &RoadPointSettings::spriteAsset_)
        .Field("rotateRight", &RoadPointSettings::rotateRight)
        .Field("rotateLeft", &RoadPointSettings::rotateLeft)
        .Field("flipX", &RoadPointSettings::flipX)
        .Field("flipY", &RoadPointSettings::flipY);
}

void RoadPointSettings::OnAfterDeserialize() {
    if (spriteAsset_) sprite = engine::RenderAssets::SpriteFrom(*spriteAsset_);
    // The asset serves this one conversion; with it released, a second call leaves sprite as it
    // is.
    spriteAsset_.reset();
}
