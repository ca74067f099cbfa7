#pragma once

#include <memory>
#include <string>

#include "engine/io/Asset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "world/road/RoadPointType.h"

// How one type of road cell is drawn: the sprite whose piece of the road's texture covers the cell, turned a
// quarter right or left and then mirrored along x and along z.
class RoadPointSettings {
public:
    std::string Name;
    RoadPointType Type = RoadPointType::None;
    std::shared_ptr<engine::Sprite> sprite;
    bool rotateRight = false;
    bool rotateLeft = false;
    bool flipX = false;
    bool flipY = false;

    static void Describe(engine::ClassBuilder<RoadPointSettings>& c);
    void OnAfterDeserialize();

private:
    std::shared_ptr<const engine::Asset> spriteAsset_;
};
