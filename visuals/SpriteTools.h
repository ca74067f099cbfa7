#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine {
class Sprite;
}  // namespace engine

// Measures of sprites that do not depend on how they are drawn.
class SpriteTools {
public:
    // The sprite's size in pixels of its texture: width and height of its piece.
    static engine::Vector2 Size(const engine::Sprite& sprite);
    // Where the sprite lies in its texture, in texture coordinates (0 … 1 from the lower-left corner), moved in
    // by `inset` pixels on each side so that a filtered edge does not reach into the neighbouring piece; a tightly
    // packed sprite answers the box around its outline, moved in the same way. A sprite without a texture (or with
    // an empty one) has no place in one: the empty rectangle.
    static engine::Rect UVs(const engine::Sprite& sprite, float inset);
};
