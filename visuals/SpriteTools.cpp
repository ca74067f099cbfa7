#include "visuals/SpriteTools.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace {

// The texture's size in pixels, or none when the sprite has no texture to measure against.
bool TextureSize(const engine::Sprite& sprite, float& width, float& height) {
    const auto& texture = sprite.GetTexture();
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return false;
    width = static_cast<float>(texture->Width());
    height = static_cast<float>(texture->Height());
    return true;
}

// The box around the outline's texture coordinates. It starts from an empty box at (1, 1) … (0, 0), so an
// outline lying wholly above 1 still reaches down to 1; the walk runs from the last coordinate to the first and
// compares as "take the new value only when it is smaller / larger".
engine::Rect OutlineBox(const engine::Sprite& sprite) {
    float xMin = 1.0f, xMax = 0.0f, yMin = 1.0f, yMax = 0.0f;
    const auto& outline = sprite.Outline();
    for (auto it = outline.rbegin(); it != outline.rend(); ++it) {
        xMin = xMin < it->x ? xMin : it->x;
        xMax = xMax > it->x ? xMax : it->x;
        yMin = yMin < it->y ? yMin : it->y;
        yMax = yMax > it->y ? yMax : it->y;
    }
    return engine::Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

}  // namespace

engine::Rect SpriteTools::UVs(const engine::Sprite* sprite) {
    float w = 0.0f, h = 0.0f;
    if (!sprite || !TextureSize(*sprite, w, h)) return {};
    if (sprite->IsTight()) return OutlineBox(*sprite);
    const engine::Rect& r = sprite->TextureRect();
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

engine::Rect SpriteTools::UVs(const engine::Sprite* sprite, engine::Vector2 pixelOffset) {
    float w = 0.0f, h = 0.0f;
    if (!sprite || !TextureSize(*sprite, w, h)) return {};
    if (sprite->IsTight()) {
        const engine::Rect box = OutlineBox(*sprite);
        return engine::Rect::MinMaxRect(box.XMin() + pixelOffset.x / w, box.YMin() + pixelOffset.y / h,
                                        box.XMax() - pixelOffset.x / w, box.YMax() - pixelOffset.y / h);
    }
    const engine::Rect& r = sprite->TextureRect();
    return {(r.x + pixelOffset.x) / w, (r.y + pixelOffset.y) / h, (r.width - 2.0f * pixelOffset.x) / w,
            (r.height - 2.0f * pixelOffset.y) / h};
}

engine::Vector2 SpriteTools::Size(const engine::Sprite* sprite) {
    if (!sprite) return {};
    float w = 0.0f, h = 0.0f;
    if (sprite->IsTight() && TextureSize(*sprite, w, h)) {
        const engine::Rect box = OutlineBox(*sprite);
        return {box.width * w, box.height * h};
    }
    return sprite->TextureRect().Size();
}

engine::Rect SpriteTools::FindTrimRect(const engine::Texture* texture) {
    if (!texture) return {};
    const int width = texture->Width(), height = texture->Height();
    std::shared_ptr<engine::Texture> copy = GetReadableCopy(texture);
    const engine::Image& pixels = copy->Pixels();
    int minX = width - 1, maxX = 0, minY = height - 1, maxY = 0;
    const long long count = static_cast<long long>(width) * height;
    for (long long i = count - 1; i >= 0; --i) {
        const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
        // Counted from the bottom, while the picture keeps its rows from the top.
        const float alpha = pixels.At(x, height - 1 - y)[3] / 255.0f;
        if (alpha <= 0.008f) continue;
        minX = x < minX ? x : minX;
        maxX = x > maxX ? x : maxX;
        minY = y < minY ? y : minY;
        maxY = y > maxY ? y : maxY;
    }
    copy.reset();
    return {static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX + 1),
            static_cast<float>(maxY - minY + 1)};
}

std::shared_ptr<engine::Texture> SpriteTools::GetReadableCopy(const engine::Texture* source) {
    if (!source) return nullptr;
    auto copy = std::make_shared<engine::Texture>(source->Name(), source->Pixels());
    copy->SetFilter(source->GetFilter());
    return copy;
}
