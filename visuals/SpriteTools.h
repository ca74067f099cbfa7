#pragma once

#include <memory>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine {
class Sprite;
class Texture;
}  // namespace engine

// Measures of sprites that do not depend on how they are drawn: where a sprite lies in its texture, how large it is
// in pixels and, for authoring, the smallest pixel box around a texture's visible pixels. A tightly packed sprite
// answers the box around its outline.
class SpriteTools {
public:
    // Texture coordinates (0 … 1 from the lower-left corner). No sprite, or a sprite without a texture of its own to
    // lie in: the all-zero rectangle.
    static engine::Rect UVs(const engine::Sprite* sprite);
    // The same box moved in by pixelOffset pixels on each side, so that a filtered edge does not reach into the
    // neighbouring piece of an atlas.
    static engine::Rect UVs(const engine::Sprite* sprite, engine::Vector2 pixelOffset);
    // The sprite's size in pixels of its texture; (0, 0) for no sprite.
    static engine::Vector2 Size(const engine::Sprite* sprite);

    // The pixel box (from the lower-left corner) of the pixels whose alpha is above 0.008; the all-zero rectangle
    // for no texture. A texture with no visible pixel at all gives a box of negative size.
    static engine::Rect FindTrimRect(const engine::Texture* texture);
    // A new texture holding a copy of the source's pixels; none for no source.
    static std::shared_ptr<engine::Texture> GetReadableCopy(const engine::Texture* source);
};
