#include "visuals/SpriteTools.h"

#include "engine/render/Sprite.h"

engine::Vector2 SpriteTools::Size(const engine::Sprite& sprite) {
    const engine::Rect& rect = sprite.TextureRect();
    return {rect.width, rect.height};
}
