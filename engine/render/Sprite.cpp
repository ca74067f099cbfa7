/*
 * Holds a sprite's place in its texture and converts between pixels, texture coordinates and world
 * units. The outline is stored in texture coordinates and turned into units on request, while the
 * version counts calls that set it.
 */
#include "engine/render/Sprite.h"

#include "engine/log/Log.h"

namespace engine {

// Sizes and vertices are divided by pixelsPerUnit, so zero or less becomes 100.
Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
               Vector4 border)
    : name_(std::move(name)),
      texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f),
      border_(border) {}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    if (!texture) return nullptr;
    Rect whole(0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    // Copied first because the texture pointer is moved away in the next statement.
    std::string name = texture->Name();
    return std::make_shared<Sprite>(std::move(name), std::move(texture), whole, Vector2(0.5f, 0.5f), pixelsPerUnit);
}

void Sprite::SetOutline(std::vector<Vector2> uvs, std::vector<uint16_t> triangles) {
    ++version_;
    // Only full triples count: 8 indices keep 6, and the 2 left over are reported as dropped.
    size_t whole = triangles.size() - triangles.size() % 3;
    std::vector<uint16_t> kept;
    kept.reserve(whole);
    bool dropped = whole != triangles.size();
    for (size_t i = 0; i < whole; i += 3) {
        if (triangles[i] >= uvs.size() || triangles[i + 1] >= uvs.size() || triangles[i + 2] >= uvs.size()) {
            dropped = true;
            continue;
        }
        kept.insert(kept.end(), {triangles[i], triangles[i + 1], triangles[i + 2]});
    }
    if (dropped) Log::Error("Sprite " + name_ + ": outline triangles outside the outline were dropped");
    outline_ = std::move(uvs);
    outlineTriangles_ = std::move(kept);
}

std::vector<Vector2> Sprite::OutlineVertices() const {
    std::vector<Vector2> vertices;
    if (!texture_ || texture_->Width() == 0 || texture_->Height() == 0) return vertices;
    const float w = static_cast<float>(texture_->Width()), h = static_cast<float>(texture_->Height());
    // The pivot in texture pixels. With a texture 100 wide, a rect at x 20 of width 40 and pivot
    // 0.5 it is 40, so u 0.6 lies 20 pixels to its right, or 0.2 units at 100 pixels per unit.
    const float pivotX = rect_.x + pivot_.x * rect_.width, pivotY = rect_.y + pivot_.y * rect_.height;
    vertices.reserve(outline_.size());
    for (Vector2 uv : outline_)
        vertices.emplace_back((uv.x * w - pivotX) / pixelsPerUnit_, (uv.y * h - pivotY) / pixelsPerUnit_);
    return vertices;
}

Rect Sprite::UVRect() const {
    // A zero side would divide by zero below, so the answer is an empty rect.
    if (!texture_ || texture_->Width() == 0 || texture_->Height() == 0) return {};
    float w = static_cast<float>(texture_->Width()), h = static_cast<float>(texture_->Height());
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace engine
