#pragma once

#include "engine/core/Vector2.h"

namespace engine {
class Sprite;
}  // namespace engine

// Measures of sprites that do not depend on how they are drawn.
class SpriteTools {
public:
    // The sprite's size in pixels of its texture: width and height of its piece.
    static engine::Vector2 Size(const engine::Sprite& sprite);
};
