#include "visuals/SpriteTools.h"

#include <algorithm>

#include "engine/render/Sprite.h"

engine::Vector2 SpriteTools::Size(const engine::Sprite& sprite) {
    const engine::Rect& rect = sprite.TextureRect();
    return {rect.width, rect.height};
}

engine::Rect SpriteTools::UVs(const engine::Sprite& sprite, float inset) {
    const auto& texture = sprite.GetTexture();
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {};
    engine::Rect box = sprite.UVRect();
    if (sprite.IsTight()) {
        engine::Vector2 lo = sprite.Outline().front(), hi = lo;
        for (engine::Vector2 uv : sprite.Outline()) {
            lo = {std::min(lo.x, uv.x), std::min(lo.y, uv.y)};
            hi = {std::max(hi.x, uv.x), std::max(hi.y, uv.y)};
        }
        box = engine::Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    }
    const float dx = inset / static_cast<float>(texture->Width());
    const float dy = inset / static_cast<float>(texture->Height());
    return engine::Rect::MinMaxRect(box.XMin() + dx, box.YMin() + dy, box.XMax() - dx, box.YMax() - dy);
}
